// The faults the soak run and the fuzz targets found, each pinned by the
// smallest input that shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entry/field_editor.h"
#include "ui/script_console.h"
#include "ui/terminal_decoder.h"
#include "units/entry_rules.h"
#include "units/format.h"

namespace hydrel {
namespace {

std::vector<InputEvent> Keys(const std::vector<InputEvent>& events) {
  std::vector<InputEvent> keys;
  for (const InputEvent& e : events) {
    if (e.type == InputEvent::Type::Key) keys.push_back(e);
  }
  return keys;
}

// A modifier parameter of an SS3 key too long for an int was read with
// signed overflow (undefined behaviour; a sanitizer build aborts).
TEST(Findings, Ss3ModifierOfManyDigitsIsReadWithoutOverflow) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1bO" + std::string(30, '5') + "P" + "x", 0, out);
  d.Expire(1'000'000, out);
  const auto keys = Keys(out);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back().key, "x");
}

// A paste start whose end never came left the decoder in paste mode for
// good: every Enter, Esc, arrow and Alt chord was dropped from then on.
TEST(Findings, UnendedPasteGivesTheKeysBackAfterAPause) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1b[200~ab", 0, out);
  ASSERT_GE(d.Deadline(), 0) << "a paste in progress must have a deadline";
  d.Expire(d.Deadline(), out);
  out.clear();
  d.Feed("\r\x1b[A", 5'000'000, out);
  d.Expire(10'000'000, out);
  const auto keys = Keys(out);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].key, "\r");
  EXPECT_EQ(keys[1].key, ExtendedKey(scan::Up));
}

TEST(Findings, PasteSlowerThanTheEscTimeoutStaysAPaste) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1b[200~a", 0, out);
  d.Expire(100'000, out);  // 100 ms later: still pasting
  d.Feed("\rb\x1b[201~\r", 150'000, out);
  const auto keys = Keys(out);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, "a");
  EXPECT_EQ(keys[1].key, "b");
  EXPECT_EQ(keys[2].key, "\r");
}

// On a mask whose point is its first position, Backspace right after the
// point stepped the cursor to -1, and the next character was written before
// the field's text.
TEST(Findings, BackspaceAfterALeadingPointKeepsTheCursorInTheField) {
  ScriptConsole con;
  TypingMode insertMode = TypingMode::Overwrite;
  FieldEditor field(con, insertMode);
  field.SetUp("", ".###", FieldKind::Unsigned, 5, 30, 31, 78, false);
  field.Backspace();
  EXPECT_GE(field.CursorColumn(), 30);
  EXPECT_TRUE(field.Type('5'));
  EXPECT_EQ(field.Text().size(), 4u);
  EXPECT_EQ(field.Text()[0], '.');
}

// An entry too long for a double read as minus infinity, which is below
// every upper limit, so it was accepted and reached the calculation.
TEST(Findings, AnEntryBeyondTheRangeOfADoubleIsRefused) {
  const std::string huge = "-" + std::string(400, '9');
  for (bool temperature : {false, true}) {
    const EntryCheck check =
        CheckEntry(huge, "####", temperature ? 1 : 1, 1, temperature, false, 14.696);
    EXPECT_NE(check.verdict, EntryVerdict::Accepted) << "temperature row: " << temperature;
    EXPECT_TRUE(check.cleaned.empty());
  }
  const EntryCheck plain = CheckEntry(std::string(400, '9'), "####", 1, 1, true, false, 14.696);
  EXPECT_NE(plain.verdict, EntryVerdict::Accepted) << "an Imperial temperature has no limit";
}

}  // namespace
}  // namespace hydrel
