#include "ui/script_console.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <variant>

#include "ui/alt_emulation.h"
#include "ui/mouse_pointer.h"
#include "ui/screen_buffer.h"

namespace hydrel {

namespace {

constexpr std::int64_t kQuantumUs = 10'000;        // one idle poll of virtual time
constexpr int kGracePolls = 100;                    // empty polls allowed after the script
constexpr std::uint64_t kHangCalls = 2'000'000;     // console calls without input
constexpr int kLoopThreshold = 3;                   // repeated queries that count as a wait loop
constexpr std::int64_t kDayUs = 86'400'000'000LL;

struct KeyStep {
  std::string key;
};
struct ChordStep {
  char c;
};
struct TapStep {};
struct AltStep {
  bool down;
};
struct MouseStep {
  int row, col, button;  // button 0: a move
  bool press;
};
struct PauseStep {
  int ms;
};
struct FocusStep {};  // the window loses the focus
using Step = std::variant<KeyStep, ChordStep, TapStep, AltStep, MouseStep, PauseStep, FocusStep>;
struct QueuedStep {
  Step step;
  bool joined;  // arrives together with the step before it (one burst)
};

}  // namespace

struct ScriptConsole::Impl {
  Impl(ScriptOptions o, ScreenBuffer& buffer) : options(std::move(o)), screen(buffer) {
    screen.SetCursorShape(options.colour ? 6 : 12, options.colour ? 7 : 13);
    startUs = static_cast<std::int64_t>(std::llround(options.startTime * 1e6));
    startUs = ((startUs % kDayUs) + kDayUs) % kDayUs;
  }

  ScriptOptions options;
  ScreenBuffer& screen;  // the console's own
  AltEmulation keys;
  std::deque<QueuedStep> steps;
  int burst = 0;  // 0 outside a burst, else the steps queued in it so far
  std::int64_t nowUs = 0;      // virtual time since the console was made
  std::int64_t startUs = 0;    // time of day at nowUs = 0
  std::int64_t holdUntilUs = 0;  // a pause holds the steps until then
  double hangLimit = 60.0;
  std::int64_t lastInputUs = 0;
  mutable std::uint64_t callsSinceInput = 0;
  int emptyPollsAfterScript = 0;
  int keyLoop = 0;    // KeysWaiting calls finding no key since the last ReadKeyNow
  int mouseLoop = 0;  // MouseState calls with a button held since the last ReadKeyNow
  std::vector<Note> notes;

  // Mouse (driver state).
  MousePointer mouse, savedMouse;
  int buttons = 0;
  int presses[3] = {0, 0, 0};
  int pressX[3] = {0, 0, 0}, pressY[3] = {0, 0, 0};
  int mouseShown = 0, savedShown = 0;

  void Count() const {
    if (++callsSinceInput > kHangCalls)
      throw ScriptHang("the program made " + std::to_string(kHangCalls) +
                       " console calls without reading input");
  }
  void InputCall() {
    callsSinceInput = 0;
    lastInputUs = nowUs;
  }
  void Advance(std::int64_t us) {
    nowUs += us;
    if (static_cast<double>(nowUs - lastInputUs) > hangLimit * 1e6)
      throw ScriptHang("virtual time passed the hang limit without input being read");
  }

  void Push(Step step) {
    if (burst > 0 && std::holds_alternative<PauseStep>(step)) return;  // one read takes no time
    steps.push_back({std::move(step), burst > 1});
    if (burst > 0) ++burst;
  }

  static int ButtonIndex(int button) { return button == 2 ? 1 : button == 4 ? 2 : 0; }

  void Apply(const Step& step) {
    if (auto* k = std::get_if<KeyStep>(&step)) {
      if (k->key.size() == 2 && k->key[0] == '\0') {
        auto scanCode = static_cast<std::uint8_t>(k->key[1]);
        if (scanCode == scan::F10) {
          keys.PushTap(nowUs);
          return;
        }
        if (AltEmulation::KeptOffQueue(scanCode)) return;
      }
      keys.PushKey(k->key, nowUs);
    } else if (auto* c = std::get_if<ChordStep>(&step)) {
      std::uint8_t s = AltScanCode(c->c);
      if (s != 0) keys.PushChord(ExtendedKey(s), nowUs);
    } else if (std::holds_alternative<TapStep>(step)) {
      keys.PushTap(nowUs);
    } else if (auto* a = std::get_if<AltStep>(&step)) {
      if (a->down) keys.PushAltPress();
      else keys.PushAltRelease();
    } else if (std::holds_alternative<FocusStep>(step)) {
      keys.PushFocusLost();
    } else if (auto* m = std::get_if<MouseStep>(&step)) {
      if (!options.mouse) return;
      mouse.MoveToCell(m->row, m->col);
      if (m->button != 0) {
        if (m->press) {
          if (!(buttons & m->button)) {
            int i = ButtonIndex(m->button);
            ++presses[i];
            pressX[i] = mouse.x;
            pressY[i] = mouse.y;
          }
          buttons |= m->button;
        } else {
          buttons &= ~m->button;
        }
      }
    }
  }

  // Takes at most one due step, or one burst of them (pauses in front are
  // applied on the way).
  bool TakeStep() {
    while (!steps.empty() && nowUs >= holdUntilUs) {
      if (auto* p = std::get_if<PauseStep>(&steps.front().step)) {
        holdUntilUs = nowUs + static_cast<std::int64_t>(p->ms) * 1000;
        steps.pop_front();
        continue;
      }
      do {
        Step step = std::move(steps.front().step);
        steps.pop_front();
        Apply(step);
      } while (!steps.empty() && steps.front().joined);
      return true;
    }
    return false;
  }

  // One poll of the keyboard, as ReadKeyNow makes it.
  std::string PollOnce() {
    bool took = TakeStep();
    std::string key = keys.Poll(nowUs);
    if (!key.empty() || took) {
      emptyPollsAfterScript = 0;
    }
    if (key.empty()) IdlePoll();
    return key;
  }

  // An empty poll: the virtual clock moves on by one quantum; once the script
  // is used up the grace runs down.
  void IdlePoll() {
    if (steps.empty() && keys.Empty()) {
      if (++emptyPollsAfterScript > kGracePolls) throw ScriptExhausted();
    }
    nowUs += kQuantumUs;
    lastInputUs = nowUs;
  }

  // A KeysWaiting or MouseState call repeated without a ReadKeyNow in between
  // is a wait loop: it polls like ReadKeyNow, so the script moves on.
  void LoopQuery(int& counter) {
    if (++counter < kLoopThreshold) return;
    bool took = TakeStep();
    if (took) {
      emptyPollsAfterScript = 0;
    } else {
      IdlePoll();
    }
  }

  std::int64_t TimeOfDayUs() const { return (startUs + nowUs) % kDayUs; }
};

ScriptConsole::ScriptConsole(ScriptOptions options)
    : impl_(std::make_unique<Impl>(std::move(options), screen_)) {
  // Every screen service counts as a console call made without input.
  SetScreenWatch([impl = impl_.get()](const ScreenCall&) { impl->Count(); });
}
ScriptConsole::~ScriptConsole() = default;

// ---- Script.
void ScriptConsole::Type(std::string_view text) {
  for (char c : text) Key(c);
}
void ScriptConsole::Key(char c) { impl_->Push(KeyStep{std::string(1, c)}); }
void ScriptConsole::Ext(std::uint8_t scanCode) {
  impl_->Push(KeyStep{ExtendedKey(scanCode)});
}
void ScriptConsole::AltChord(char c) {
  if (impl_->options.trueAlt) {
    impl_->Push(AltStep{true});
    impl_->Push(KeyStep{ExtendedKey(AltScanCode(c))});
    // A person holds Alt a moment after the key: the program sees Alt down
    // with no key once more before the release (the menu bar turns Alt + X
    // with no hot key into Esc on that release).
    impl_->Push(PauseStep{55});  // dropped in a burst: the events came in one read
    impl_->Push(AltStep{false});
  } else {
    impl_->Push(ChordStep{c});
  }
}
void ScriptConsole::AltPress() {
  if (impl_->options.trueAlt) impl_->Push(AltStep{true});
}
void ScriptConsole::AltRelease() {
  if (impl_->options.trueAlt) impl_->Push(AltStep{false});
}
void ScriptConsole::AltTap() {
  if (impl_->options.trueAlt) {
    impl_->Push(AltStep{true});
    impl_->Push(AltStep{false});
  } else {
    impl_->Push(TapStep{});
  }
}
void ScriptConsole::MouseMove(int row, int col) {
  impl_->Push(MouseStep{row, col, 0, false});
}
void ScriptConsole::MousePress(int row, int col, int button) {
  impl_->Push(MouseStep{row, col, button, true});
}
void ScriptConsole::MouseRelease(int row, int col, int button) {
  impl_->Push(MouseStep{row, col, button, false});
}
void ScriptConsole::FocusOut() {
  if (impl_->options.trueAlt) impl_->Push(FocusStep{});
}
void ScriptConsole::BeginBurst() { impl_->burst = 1; }
void ScriptConsole::EndBurst() { impl_->burst = 0; }
void ScriptConsole::Pause(int ms) { impl_->Push(PauseStep{std::max(ms, 0)}); }
bool ScriptConsole::ScriptDone() const { return impl_->steps.empty(); }
void ScriptConsole::SetHangLimit(double seconds) { impl_->hangLimit = seconds; }

// ---- Reading back.
std::string ScriptConsole::Row(int row) const { return impl_->screen.Row(row); }
std::string ScriptConsole::Text(int row, int col, int length) const {
  return impl_->screen.ReadScreen(row, col, length);
}
int ScriptConsole::Attr(int row, int col) const { return impl_->screen.CellAttr(row, col); }
const std::vector<Note>& ScriptConsole::Notes() const { return impl_->notes; }
void ScriptConsole::ClearNotes() { impl_->notes.clear(); }
double ScriptConsole::Now() const {
  return static_cast<double>(impl_->TimeOfDayUs()) / 1e6;
}
std::string ScriptConsole::Screen() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    out += impl_->screen.Row(r);
    out += '\n';
  }
  return out;
}

// ---- Display facts.
int ScriptConsole::DisplayType() const {
  impl_->Count();
  return impl_->options.colour ? kDisplayVgaColour : kDisplayMonochrome;
}
int ScriptConsole::ScreenRows() const {
  impl_->Count();
  return kScreenRows;
}
int ScriptConsole::SystemVersion() const {
  impl_->Count();
  return 500;
}
std::string ScriptConsole::CommandLine() const {
  impl_->Count();
  const std::string& raw = impl_->options.commandLine;
  std::size_t start = raw.find_first_not_of(" \t");
  std::string out = start == std::string::npos ? std::string() : raw.substr(start);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// ---- Keyboard.
std::string ScriptConsole::ReadKeyNow() {
  impl_->InputCall();
  impl_->keyLoop = impl_->mouseLoop = 0;
  return impl_->PollOnce();
}

int ScriptConsole::WaitKey() {
  impl_->InputCall();
  impl_->keyLoop = impl_->mouseLoop = 0;
  impl_->keys.Flush();
  for (;;) {
    std::string key = impl_->PollOnce();
    impl_->InputCall();
    if (key.empty()) continue;
    if (key.size() == 2 && key[0] == '\0') return -static_cast<int>(static_cast<std::uint8_t>(key[1]));
    return static_cast<std::uint8_t>(key[0]);
  }
}

int ScriptConsole::KeysWaiting() {
  impl_->InputCall();
  int n = impl_->keys.KeysWaiting();
  if (n == 0) {
    impl_->LoopQuery(impl_->keyLoop);
    n = impl_->keys.KeysWaiting();
  }
  return n;
}

void ScriptConsole::FlushKeys() {
  impl_->Count();
  impl_->keys.Flush();
}

bool ScriptConsole::AltDown() {
  impl_->Count();
  return impl_->keys.AltDown();
}

bool ScriptConsole::AltHoldLost() {
  impl_->Count();
  return impl_->keys.HoldLost();
}

// ---- Mouse.
bool ScriptConsole::MouseInit() {
  impl_->Count();
  return impl_->options.mouse;
}
void ScriptConsole::MouseShow() {
  impl_->Count();
  ++impl_->mouseShown;
}
void ScriptConsole::MouseHide() {
  impl_->Count();
  --impl_->mouseShown;
}
void ScriptConsole::MouseState(int& x, int& y, int& buttons) {
  impl_->Count();
  if (!impl_->options.mouse) {
    x = y = buttons = 0;
    return;
  }
  if (impl_->buttons != 0) impl_->LoopQuery(impl_->mouseLoop);
  x = impl_->mouse.x;
  y = impl_->mouse.y;
  buttons = impl_->buttons;
}
void ScriptConsole::MousePresses(int button, int& count, int& x, int& y, int& buttons) {
  impl_->Count();
  if (!impl_->options.mouse) {
    count = x = y = buttons = 0;
    return;
  }
  int i = Impl::ButtonIndex(button);
  count = impl_->presses[i];
  x = impl_->pressX[i];
  y = impl_->pressY[i];
  buttons = impl_->buttons;
  impl_->presses[i] = 0;
}
void ScriptConsole::MouseLimit(int top, int left, int bottom, int right) {
  impl_->Count();
  impl_->mouse.Limit(top, left, bottom, right);
}
void ScriptConsole::MouseSaveState() {
  impl_->Count();
  Impl& m = *impl_;
  m.savedMouse = m.mouse;
  m.savedShown = m.mouseShown;
}
void ScriptConsole::MouseRestoreState() {
  impl_->Count();
  Impl& m = *impl_;
  m.mouse = m.savedMouse;
  m.mouseShown = m.savedShown;
}

// ---- Time and sound.
std::uint32_t ScriptConsole::Ticks() {
  impl_->Count();
  // floor(seconds x 1193182 / 65536), exactly, from whole microseconds.
  auto us = static_cast<std::uint64_t>(impl_->TimeOfDayUs());  // below 8.64e10
  return static_cast<std::uint32_t>(us * 1193182u / (65536ull * 1000000u));
}
double ScriptConsole::TimeOfDay() {
  impl_->Count();
  return static_cast<double>(impl_->TimeOfDayUs()) / 1e6;
}
void ScriptConsole::Today(int& year, int& month, int& day) {
  impl_->Count();
  using namespace std::chrono;
  auto days = (impl_->startUs + impl_->nowUs) / kDayUs;  // midnights passed
  year_month_day start{std::chrono::year{impl_->options.year},
                       std::chrono::month{static_cast<unsigned>(impl_->options.month)},
                       std::chrono::day{static_cast<unsigned>(impl_->options.day)}};
  if (!start.ok()) {
    year = impl_->options.year;
    month = impl_->options.month;
    day = impl_->options.day;
    return;
  }
  year_month_day today{sys_days{start} + std::chrono::days{days}};
  year = static_cast<int>(today.year());
  month = static_cast<int>(static_cast<unsigned>(today.month()));
  day = static_cast<int>(static_cast<unsigned>(today.day()));
}
// The virtual clock moves by itself while the program polls: nothing to wait for.
void ScriptConsole::WakeAt(double) { impl_->Count(); }
void ScriptConsole::Play(const std::vector<Note>& notes) {
  impl_->Count();
  std::int64_t total = 0;
  for (const Note& n : notes) {
    impl_->notes.push_back(n);
    total += std::max(n.ms, 0);
  }
  impl_->Advance(total * 1000);
}
void ScriptConsole::Flush() { impl_->Count(); }

}  // namespace hydrel
