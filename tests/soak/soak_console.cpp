#include "soak/soak_console.h"

#include <cmath>

namespace hydrel::soak {

namespace {

constexpr double kDaySeconds = 86400.0;
constexpr std::size_t kFaultsKept = 50;  // later faults add nothing to the report
// Empty polls (10 ms of virtual time each) after the last step before the
// next batch: longer than the Alt emulation holds a chord and its release.
constexpr int kIdlePollsBeforeRefill = 20;

}  // namespace

bool SpellsNonFinite(std::string_view text) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto letter = [&](std::size_t i) {
    const char c = lower(text[i]);
    return c >= 'a' && c <= 'z';
  };
  // "nan", "inf" and "infinity" as words, the way C libraries print them
  // ("-nan", "inf", "1.#INF"), but not inside words such as "Info".
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (i > 0 && letter(i - 1)) continue;
    std::string word;
    for (std::size_t k = i; k < text.size() && letter(k); ++k) word += lower(text[k]);
    if (word == "nan" || word == "inf" || word == "infinity") return true;
  }
  return false;
}

SoakConsole::SoakConsole(ScriptOptions options, Refill refill)
    : ScriptConsole(std::move(options)), refill_(std::move(refill)) {
  refillTime_ = Now();
  SetScreenWatch([this, counted = GetScreenWatch()](const ScreenCall& call) {
    Check(call);
    if (counted) counted(call);
  });
}

double SoakConsole::SecondsSinceRefill() const {
  return std::fmod(Now() - refillTime_ + kDaySeconds, kDaySeconds);
}

void SoakConsole::AddFault(const std::string& what) {
  if (faults_.size() < kFaultsKept) {
    faults_.push_back("event " + std::to_string(events_) + ": " + what);
  }
}

void SoakConsole::MaybeRefill() {
  // The steps of a batch are taken before the program has read them all (an
  // Alt chord is held back for a while): only once the polls have come back
  // empty for a while has the screen caught up with the batch.
  if (refilling_ || !ScriptDone() || idlePolls_ < kIdlePollsBeforeRefill || BudgetSpent()) return;
  refilling_ = true;  // the refill reads the screen through this console
  ++batches_;
  idlePolls_ = 0;
  refill_(*this);
  refillTime_ = Now();
  refilling_ = false;
}

void SoakConsole::CountIdle(bool idle) {
  if (idle && ScriptDone()) {
    ++idlePolls_;
  } else {
    idlePolls_ = 0;
  }
}

std::string SoakConsole::ReadKeyNow() {
  MaybeRefill();
  std::string key = ScriptConsole::ReadKeyNow();
  CountIdle(key.empty());
  return key;
}

// The wait of the headless console, made of polls that refill: the keys
// typed ahead go, then the first key that comes is the answer.
int SoakConsole::WaitKey() {
  FlushKeys();
  for (;;) {
    const std::string key = ReadKeyNow();
    if (key.empty()) continue;
    if (key.size() == 2 && key[0] == '\0') return -static_cast<int>(static_cast<std::uint8_t>(key[1]));
    return static_cast<std::uint8_t>(key[0]);
  }
}

int SoakConsole::KeysWaiting() {
  MaybeRefill();
  const int n = ScriptConsole::KeysWaiting();
  CountIdle(n == 0);
  return n;
}

void SoakConsole::MouseState(int& x, int& y, int& buttons) {
  MaybeRefill();
  ScriptConsole::MouseState(x, y, buttons);
  // Asked again and again while a button is held, it is a wait loop.
  if (buttons != 0) CountIdle(true);
}

void SoakConsole::CheckText(std::string_view text, int row, int col, const char* service) {
  if (text.empty()) return;
  const int last = col + static_cast<int>(text.size()) - 1;
  if (row < 1 || row > kScreenRows || col < 1 || last > kScreenCols) {
    AddFault(std::string(service) + " outside the screen: row " + std::to_string(row) +
             ", columns " + std::to_string(col) + ".." + std::to_string(last) + ": \"" +
             std::string(text) + "\"");
  }
  if (SpellsNonFinite(text)) {
    AddFault(std::string(service) + " of a non-finite number at row " + std::to_string(row) +
             ", column " + std::to_string(col) + ": \"" + std::string(text) + "\"");
  }
}

void SoakConsole::CheckRect(int top, int left, int bottom, int right, const char* service) {
  if (top < 1 || left < 1 || bottom > kScreenRows || right > kScreenCols) {
    AddFault(std::string(service) + " outside the screen: rows " + std::to_string(top) + ".." +
             std::to_string(bottom) + ", columns " + std::to_string(left) + ".." +
             std::to_string(right));
  }
}

void SoakConsole::Check(const ScreenCall& call) {
  const std::string_view service = call.service;
  if (service == "PrintAt" || service == "PrintAtCursor") {
    CheckText(call.text, call.top, call.left, call.service);
  } else if (service == "ClearRect" || service == "PaintRect" || service == "DrawBox" ||
             service == "SaveRect" || service == "RestoreRect") {
    CheckRect(call.top, call.left, call.bottom, call.right, call.service);
  }
}

void SoakConsole::CheckScreen() {
  for (int r = 1; r <= kScreenRows; ++r) {
    const std::string row = Row(r);
    if (SpellsNonFinite(row)) AddFault("the screen shows a non-finite number on row " +
                                       std::to_string(r) + ": \"" + row + "\"");
  }
}

}  // namespace hydrel::soak
