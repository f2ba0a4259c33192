/*
 * Checks the one-line editor EditField by playing it a script of keys on the headless console and
 * comparing what it leaves behind: text, exit code, screen cells, cursor and notes. Keys are
 * written as K values, which Queue turns into script steps; a Field holds the console and frame
 * for one run, and its Edit method queues the keys, places the cursor and makes the call. The keys
 * must be queued before the call, since EditField reads until something ends the field and the
 * console throws ScriptExhausted when the script runs out first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/frame.h"
#include "ui/script_console.h"
#include "ui/text_field.h"

namespace hydrel {
namespace {

// Keys of a script: one character each, or an extended key.
struct K {
  std::string key;
  // Implicit, so that a key list can mix plain literals with the named keys; the scan code
  // constructor is explicit, so that a number doesn't turn into a key unnoticed.
  K(const char* text) : key(text) {}  // NOLINT: one character per key
  explicit K(std::uint8_t scanCode) : key(ExtendedKey(scanCode)) {}
};
const K Enter("\r"), Esc("\x1b"), Tab("\t"), Backspace("\b");
const K Home(scan::Home), End(scan::End), Left(scan::Left), Right(scan::Right), Up(scan::Up),
    Down(scan::Down), Ins(scan::Ins), Del(scan::Del), ShiftTab(scan::ShiftTab),
    CtrlLeft(scan::CtrlLeft), CtrlRight(scan::CtrlRight), CtrlEnd(scan::CtrlEnd),
    AltC(scan::AltC), AltR(scan::AltR);

void Queue(ScriptConsole& con, const std::vector<K>& keys) {
  for (const K& k : keys) {
    // Type would send the NUL and the scan code as two separate keys, so an extended key has to go
    // through Ext.
    if (k.key.size() == 2 && k.key[0] == '\0') {
      con.Ext(static_cast<std::uint8_t>(k.key[1]));
    } else {
      con.Type(k.key);
    }
  }
}

constexpr int kRow = 12, kCol = 22, kAttr = 52;

struct Field {
  explicit Field(ScriptOptions options = {}) : con(std::move(options)) {}
  ScriptConsole con;
  std::string destination;
  // Refers to con and destination, and members are built in the order they are declared, so this
  // one must stay below both.
  ScreenFrame frame{con, destination};
  // No ending gives -1, so a matching code proves that the call set it.
  int exitCode = -1;

  // The text comes in by value and is edited as a copy, which is returned. The cursor position
  // tells EditField where the field starts.
  std::string Edit(std::string text, int width, const std::vector<K>& keys, bool digits = false,
                   bool upper = false) {
    Queue(con, keys);
    con.SetCursor(kRow, kCol);
    EditField(con, frame, text, width, digits, upper, exitCode, kAttr);
    return text;
  }
};

struct EditCase {
  const char* name;
  std::string text;
  int width;
  std::vector<K> keys;
  std::string expected;
  int exitCode;
};

TEST(EditFieldTest, Keys) {
  // Exit code 0 means onward (Enter, Tab, Down, or going past the last cell), 1 means back (Up,
  // Shift+Tab, Left in the first cell) and 2 is Esc. Inserting "x" into "abcd" fills all 5 cells
  // and ends the field without Enter, whereas in the full "abcde" Ins has no effect, so "x"
  // overwrites and Enter is still needed. In "ab" End goes to cell 3 and Right to cell 4, so an
  // "x" there gives "ab x".
  const std::vector<EditCase> cases = {
      {"overwrite", "abc", 5, {"x", Enter}, "xbc", 0},
      {"type into empty", "", 5, {"a", "b", Tab}, "ab", 0},
      {"end then append", "abc", 5, {End, "d", Enter}, "abcd", 0},
      {"insert", "abc", 5, {Home, Right, Ins, "x", Enter}, "axbc", 0},
      {"insert until full ends", "abcd", 5, {Home, Ins, "x"}, "xabcd", 0},
      {"no insert in a full field", "abcde", 5, {Home, Ins, "x", Enter}, "xbcde", 0},
      {"delete", "abc", 5, {Home, Del, Enter}, "bc", 0},
      {"backspace", "abc", 5, {End, Backspace, Enter}, "ab", 0},
      {"backspace in first cell", "abc", 5, {Backspace, Enter}, "abc", 0},
      {"ctrl end", "abc def", 10, {Home, Right, CtrlEnd, Enter}, "a", 0},
      {"ctrl right", "ab cd", 10, {CtrlRight, "X", Enter}, "ab Xd", 0},
      {"ctrl right at last word stays", "ab cd", 10, {CtrlRight, CtrlRight, "X", Enter}, "ab Xd", 0},
      {"ctrl left", "ab cd", 10, {End, CtrlLeft, "X", Enter}, "ab Xd", 0},
      {"ctrl left twice", "ab cd", 10, {End, CtrlLeft, CtrlLeft, "X", Enter}, "Xb cd", 0},
      {"blank cells skipped with right join the text", "ab", 5, {End, Right, "x", Enter}, "ab x", 0},
      {"blanks count as content", "   ", 3, {Enter}, "   ", 0},
      {"typing the last cell ends", "", 3, {"x", "y", "z"}, "xyz", 0},
      {"right in the last cell ends", "ab", 3, {Right, Right, Right}, "ab", 0},
      {"left in the first cell", "ab", 5, {Left}, "ab", 1},
      {"up", "ab", 5, {"z", Up}, "zb", 1},
      {"shift tab", "ab", 5, {ShiftTab}, "ab", 1},
      {"down", "ab", 5, {Down}, "ab", 0},
      {"esc keeps the edit", "abc", 5, {"x", Esc}, "xbc", 2},
      {"alt r restores the text the call received", "abc", 5, {"x", Del, "y", AltR, Enter}, "abc", 0},
      {"alt c clears", "abc", 5, {End, AltC, "z", Enter}, "z", 0},
      {"control characters ignored", "ab", 5, {"\x01", "\x02", Enter}, "ab", 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Field f;
    EXPECT_EQ(f.Edit(c.text, c.width, c.keys), c.expected);
    EXPECT_EQ(f.exitCode, c.exitCode);
    // Together with the absence of an exception this pins the ending to the last key: an earlier
    // one would leave steps over, a later one would run out of script.
    EXPECT_TRUE(f.con.ScriptDone()) << "every key was read";
    EXPECT_FALSE(f.con.CursorVisible());
  }
}

TEST(EditFieldTest, EndingKeysLeaveTheRestOfTheScriptUnread) {
  Field f;
  EXPECT_EQ(f.Edit("", 3, {"a", "b", "c", "d"}), "abc");
  EXPECT_FALSE(f.con.ScriptDone()) << "the fourth key belongs to the next field";
}

TEST(EditFieldTest, TextLongerThanTheFieldReturnsAtOnce) {
  Field f;
  // The dots and the visible cursor are set up first, so that drawing the field or hiding the
  // cursor would show.
  f.con.PrintAt("....", kRow, kCol, 7);
  f.con.ShowCursor(true);
  // No key is queued: reading one would throw ScriptExhausted.
  EXPECT_EQ(f.Edit("abcdef", 4, {}), "abcdef");
  EXPECT_EQ(f.exitCode, 0);
  EXPECT_EQ(f.con.Text(kRow, kCol, 4), "....");
  EXPECT_TRUE(f.con.CursorVisible()) << "the cursor is not touched";
}

TEST(EditFieldTest, DrawsThePaddedFieldAndFollowsTheCursor) {
  Field f;
  f.con.Ext(scan::End);
  f.con.Type("Z");
  f.con.Key('\r');
  std::string text = "ab";
  f.con.SetCursor(kRow, kCol);
  EditField(f.con, f.frame, text, 6, false, false, f.exitCode, kAttr);
  EXPECT_EQ(text, "abZ");
  // The field is drawn padded to its width of 6, though the padding is not part of the returned
  // text.
  EXPECT_EQ(f.con.Text(kRow, kCol, 7), "abZ   " + f.con.Text(kRow, kCol + 6, 1));
  for (int c = kCol; c < kCol + 6; ++c) EXPECT_EQ(f.con.Attr(kRow, c), kAttr);
  EXPECT_EQ(f.con.CursorRow(), kRow);
  // Three characters stand before the cursor, which waits in the fourth cell.
  EXPECT_EQ(f.con.CursorCol(), kCol + 3);
}

TEST(EditFieldTest, AltCBlanksTheFieldOnScreen) {
  Field f;
  f.con.Ext(scan::AltC);
  f.con.Key('\r');
  std::string text = "abcd";
  f.con.SetCursor(kRow, kCol);
  EditField(f.con, f.frame, text, 4, false, false, f.exitCode, kAttr);
  // Cleared cells no longer count as content: the result is empty, not four blanks.
  EXPECT_EQ(text, "");
  EXPECT_EQ(f.con.Text(kRow, kCol, 4), "    ");
  EXPECT_EQ(f.con.CursorCol(), kCol);
}

TEST(EditFieldTest, UpperCaseAndDigitFilters) {
  {
    Field f;
    // Upper case changes letters and lets the digit and the full stop through without a sound.
    EXPECT_EQ(f.Edit("", 8, {"r", "e", "p", "1", ".", Enter}, false, true), "REP1.");
    EXPECT_TRUE(f.con.Notes().empty());
  }
  {
    Field f;
    EXPECT_EQ(f.Edit("", 8, {"1", "a", "2", Enter}, true, false), "12");
    // One refused letter: E then C, sixteenth notes at tempo 120.
    const std::vector<Note> rejection = {{330, 109}, {0, 16}, {262, 109}, {0, 16}};
    // The whole list is compared, so the accepted digits must have played nothing. Each sixteenth
    // is 109 ms of tone and 16 ms of rest, 125 ms together.
    EXPECT_EQ(f.con.Notes(), rejection);
  }
}

TEST(EditFieldTest, CursorShapesFollowTheDisplay) {
  struct ShapeCase {
    bool colour;
    bool insert;
    int first, last;
  };
  const ShapeCase cases[] = {
      {true, false, 6, 7}, {true, true, 0, 7}, {false, false, 12, 13}, {false, true, 0, 13}};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(std::string(c.colour ? "colour" : "monochrome") + (c.insert ? " insert" : ""));
    ScriptOptions options;
    options.colour = c.colour;
    Field f(options);
    if (c.insert) {
      f.con.Ext(scan::Home);
      f.con.Ext(scan::Ins);
    }
    std::string text = "abc";
    f.con.SetCursor(kRow, kCol);
    // The script ends while the field waits for the next key.
    EXPECT_THROW(EditField(f.con, f.frame, text, 5, false, false, f.exitCode, kAttr),
                 ScriptExhausted);
    // EditField hides the cursor on a normal return, so the shape is read after the exception has
    // left the field in the middle of its wait.
    int first = 0, last = 0;
    f.con.CursorShape(first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_TRUE(f.con.CursorVisible());
  }
}

TEST(EditFieldTest, KeepsTheClockRunning) {
  Field f;
  f.Edit("a", 3, {Enter});
  // Reading the one key takes no virtual time, so the clock in the bottom row still shows the
  // console's default start time.
  EXPECT_EQ(f.con.Text(25, 70, 8), "09:00:00");
}

}  // namespace
}  // namespace hydrel
