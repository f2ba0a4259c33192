// Fuzzes the field-editing engine: a field of any mask ("#" positions with at
// most one "." between them), kind and starting number, then any run of editing keys, in
// either typing mode. What must hold after every key:
// - the text is exactly as long as the mask, and a numeric field on a mask
//   with a point keeps "." there;
// - the cursor stays inside the field and never rests on the point;
// - a numeric field holds only blanks, digits, one "." and, on a signed
//   field only, one "-"; a text field only printable characters;
// - nothing is drawn outside the field's own cells.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/field_editor.h"
#include "fuzz_check.h"
#include "ui/script_console.h"
#include "units/entry_rules.h"

using hydrel::FieldEditor;
using hydrel::FieldKind;
using hydrel::fuzz::Require;

namespace {

// Masks as the program has them: "#" positions, and at most one point with
// digit positions on both sides of it.
std::string PickMask(FuzzedDataProvider& in) {
  const int length = in.ConsumeIntegralInRange<int>(0, 24);
  std::string mask(static_cast<std::size_t>(length), '#');
  if (length >= 3 && in.ConsumeBool()) {
    mask[static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(1, length - 2))] = '.';
  }
  return mask;
}

// Readable inputs: a printable byte is that character, except a few capitals
// that stand for the editing keys; bytes from 128 on are digits, the keys
// typed most.
std::string PickKey(std::uint8_t b) {
  switch (b) {
    case 'L': return std::string(hydrel::keytext::Left);
    case 'R': return std::string(hydrel::keytext::Right);
    case 'H': return std::string(hydrel::keytext::Home);
    case 'E': return std::string(hydrel::keytext::End);
    case 'B': return std::string(hydrel::keytext::Backspace);
    case 'D': return std::string(hydrel::keytext::Del);
    case 'I': return std::string(hydrel::keytext::Ins);
    case 'U': return std::string(hydrel::keytext::Up);
    case '\r': return std::string(hydrel::keytext::Enter);
    case 0x1b: return std::string(hydrel::keytext::Esc);
    default: break;
  }
  if (b >= 128) return std::string(1, static_cast<char>('0' + b % 10));
  return std::string(1, static_cast<char>(b));
}

void Check(const FieldEditor& f, const std::string& mask, FieldKind kind, hydrel::ScriptConsole& con,
           int row, int column) {
  const std::string& t = f.Text();
  Require(t.size() == mask.size(), "the field text is as long as its mask", t);
  const int length = static_cast<int>(mask.size());
  const int offset = f.CursorColumn() - column;
  Require(offset >= 0 && offset <= std::max(length - 1, 0), "the cursor stays in the field", t);
  const std::size_t point = mask.find('.');
  if (kind != FieldKind::Text) {
    if (point != std::string::npos) {
      Require(t[point] == '.', "the point stays in its place", t);
      Require(offset != static_cast<int>(point), "the cursor never rests on the point", t);
    }
    Require(std::count(t.begin(), t.end(), '.') <= 1, "at most one point", t);
    const auto minus = std::count(t.begin(), t.end(), '-');
    Require(minus <= (kind == FieldKind::Signed ? 1 : 0), "a minus only on a signed field", t);
    Require(t.find_first_not_of(" 0123456789.-") == std::string::npos, "only number characters", t);
  } else {
    for (char c : t) Require(c >= ' ' && c <= '~', "a text field holds printable characters", t);
  }
  // Cells around the field stay as they were set up (blanks in attribute 7).
  Require(con.CellAttr(row, column - 1) == 7 && con.CellAttr(row, column + length) == 7,
          "nothing is drawn beside the field", t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string mask = PickMask(in);
  const auto kind = static_cast<FieldKind>(in.ConsumeIntegralInRange<int>(0, 2));
  hydrel::TypingMode insertMode =
      in.ConsumeBool() ? hydrel::TypingMode::Insert : hydrel::TypingMode::Overwrite;
  const bool untouched = in.ConsumeBool();
  std::string start = in.ConsumeRandomLengthString(30);
  if (kind != FieldKind::Text) {
    // A field starts from a committed number, which is always a cleaned
    // one: a sign on a signed field, digits and at most one point.
    std::string number = kind == FieldKind::Signed && in.ConsumeBool() ? "-" : "";
    const std::size_t point = start.empty() ? 0 : static_cast<unsigned char>(start[0]) % (start.size() + 1);
    for (std::size_t i = 0; i < start.size(); ++i) {
      if (i == point) number += '.';
      number += static_cast<char>('0' + static_cast<unsigned char>(start[i]) % 10);
    }
    start = hydrel::CleanNumber(number, kind == FieldKind::Signed);
  } else {
    for (char& c : start) c = static_cast<char>(static_cast<unsigned char>(c) % 95 + 32);
  }

  hydrel::ScriptConsole con;
  constexpr int kRow = 5, kColumn = 30;
  FieldEditor field(con, insertMode);
  const int cursorColumn = kColumn + in.ConsumeIntegralInRange<int>(-2, 30);
  field.SetUp(start, mask, kind, kRow, kColumn, cursorColumn, 78, untouched);
  field.Draw();
  // HYDREL_FUZZ_TRACE=1 shows the steps of an input being replayed.
  static const bool trace = std::getenv("HYDREL_FUZZ_TRACE") != nullptr;
  if (trace) {
    std::fprintf(stderr, "mask \"%s\" kind %d insert %d untouched %d start \"%s\" cursor %d\n",
                 mask.c_str(), static_cast<int>(kind), insertMode, untouched, start.c_str(),
                 cursorColumn - kColumn);
  }
  Check(field, mask, kind, con, kRow, kColumn);
  while (in.remaining_bytes() > 0) {
    const std::string key = PickKey(in.ConsumeIntegral<std::uint8_t>());
    field.HandleKey(key);
    field.PlaceCursor();
    if (trace) {
      std::fprintf(stderr, "key %s -> \"%s\" cursor %d\n",
                   key.size() == 1 && key[0] >= ' ' ? key.c_str() : ("#" + std::to_string(static_cast<unsigned char>(key.back()))).c_str(),
                   field.Text().c_str(), field.CursorColumn() - kColumn);
    }
    Check(field, mask, kind, con, kRow, kColumn);
  }
  return 0;
}
