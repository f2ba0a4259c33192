// Message box (framed, word-wrapped text) and message line (one framed line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/colour_scheme.h"
#include "ui/message_box.h"
#include "ui/message_line.h"
#include "support/screen_testing.h"
#include "ui/script_console.h"

namespace hydrel {
namespace {

using testing::Snapshot;
using testing::Take;

constexpr char kDoubleTopLeft = static_cast<char>(201), kDoubleTopRight = static_cast<char>(187),
               kDoubleBottomLeft = static_cast<char>(200),
               kDoubleBottomRight = static_cast<char>(188), kDoubleVertical = static_cast<char>(186),
               kDoubleHorizontal = static_cast<char>(205);

// Every row different in text and attribute, so that a restore that misses a
// cell shows.
void FillPattern(ScriptConsole& con) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col) text.push_back(static_cast<char>('A' + (row + col) % 26));
    con.PrintAt(text, row, 1, 16 + row);
  }
}

TEST(MessageBox, Split) {
  struct Case {
    std::string message;
    int width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"short text", 62, {"short text"}},
      {"abcde", 5, {"abcde"}},
      // Width + 1 characters with a blank at Width + 1: one line, no empty second one.
      {"abcde ", 5, {"abcde"}},
      {"abcde fgh", 5, {"abcde", "fgh"}},
      {"aa bb cc", 5, {"aa bb", "cc"}},    // breaks at the blank right after the width
      {"aa bbb cc", 5, {"aa", "bbb", "cc"}},  // else at the last blank inside it
      // Leading blanks of the message and of continuation lines are dropped.
      {"   abc def ghi", 7, {"abc def", "ghi"}},
      {"abc    def", 3, {"abc", "def"}},
      // A word longer than the width is broken at the width.
      {"abcdefgh", 3, {"abc", "def", "gh"}},
      {"", 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.message + "\" width " + std::to_string(c.width));
    EXPECT_EQ(MessageBox::Split(c.message, c.width), c.lines);
  }

  std::string many;
  for (int i = 0; i < 30; ++i) many += "ab ";
  EXPECT_EQ(MessageBox::Split(many, 2).size(), 23u);  // no more lines than fit between the frames
}

TEST(MessageBox, HelpBoxGeometryAndColours) {
  ScriptConsole con;
  con.ClearRect(1, 1, 25, 80, 31);
  const ColourScheme scheme = MakeColourScheme(7, false);
  MessageBox box(con);
  std::string text;
  for (int i = 0; i < 5; ++i) text += std::string(58, static_cast<char>('a' + i)) + " ";
  ASSERT_EQ(MessageBox::Split(text, 62).size(), 5u);

  con.SetCursor(14, 1);
  box.Show(text, 62, scheme);

  // Frame rows 14 to 20, columns 7 to 72.
  EXPECT_EQ(con.Text(14, 7, 66), kDoubleTopLeft + std::string(64, kDoubleHorizontal) + kDoubleTopRight);
  EXPECT_EQ(con.Text(20, 7, 66),
            kDoubleBottomLeft + std::string(64, kDoubleHorizontal) + kDoubleBottomRight);
  for (int row = 15; row <= 19; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(con.Text(row, 7, 1), std::string(1, kDoubleVertical));
    EXPECT_EQ(con.Text(row, 72, 1), std::string(1, kDoubleVertical));
    EXPECT_EQ(con.Text(row, 8, 1), " ");
    EXPECT_EQ(con.Text(row, 9, 58), std::string(58, static_cast<char>('a' + row - 15)));
    EXPECT_EQ(con.Attr(row, 7), 49);
    EXPECT_EQ(con.Attr(row, 9), 48);
    EXPECT_EQ(con.Attr(row, 70), 49);  // the blanks after the text are frame fill
  }
  EXPECT_EQ(con.Attr(14, 40), 49);
  // Shadow: columns 73 and 74 from row 15 to 20, and row 21 from 9 to 74.
  for (int row = 15; row <= 20; ++row) {
    EXPECT_EQ(con.Attr(row, 73), 8) << row;
    EXPECT_EQ(con.Attr(row, 74), 8) << row;
    EXPECT_EQ(con.Attr(row, 75), 31) << row;
  }
  EXPECT_EQ(con.Attr(14, 73), 31);
  EXPECT_EQ(con.Attr(21, 8), 31);
  for (int col = 9; col <= 74; ++col) EXPECT_EQ(con.Attr(21, col), 8) << col;
  EXPECT_EQ(con.Attr(21, 75), 31);
  EXPECT_EQ(con.Attr(22, 9), 31);
  EXPECT_EQ(con.Text(21, 9, 3), "   ");  // the shadow changes attributes only
}

TEST(MessageBox, RemovingRestoresTheFullRows) {
  ScriptConsole con;
  FillPattern(con);
  const Snapshot before = Take(con);
  const ColourScheme scheme = MakeColourScheme(1, false);
  MessageBox box(con);

  box.Show("", 1, scheme);  // nothing shown: nothing to remove
  EXPECT_EQ(Take(con), before);

  con.SetCursor(14, 1);
  box.Show("one two three four five six", 10, scheme);
  EXPECT_EQ(con.Text(15, 35, 8), "one two ");  // width 10: box from column 33
  EXPECT_EQ(con.Attr(15, 35), 112);        // monochrome text colour
  // The caller writes beside the box, on the saved rows, while it is shown.
  con.PrintAt("ZZ", 15, 1, 7);
  con.PrintAt("ZZ", 19, 79, 7);
  box.Show("", 1, scheme);
  EXPECT_EQ(Take(con), before);

  box.Show("", 1, scheme);  // a second removal changes nothing
  EXPECT_EQ(Take(con), before);
}

TEST(MessageLine, NoticeGeometry) {
  ScriptConsole con;
  con.ClearRect(1, 1, 25, 80, 31);
  con.SetCursor(5, 6);
  const std::string text = "Not Yet Available. Send me your favourite equations.";
  ASSERT_EQ(text.size(), 52u);
  ShowMessageLine(con, text, kMessageNotice, false);

  const std::string bar(54, static_cast<char>(205));
  EXPECT_EQ(con.Text(10, 12, 56), static_cast<char>(213) + bar + static_cast<char>(184));
  EXPECT_EQ(con.Text(11, 12, 56),
            static_cast<char>(179) + (" " + text + " ") + static_cast<char>(179));
  EXPECT_EQ(con.Text(12, 12, 56), static_cast<char>(212) + bar + static_cast<char>(190));
  EXPECT_EQ(con.Attr(10, 12), 49);
  EXPECT_EQ(con.Attr(11, 13), 49);
  EXPECT_EQ(con.Attr(11, 14), 48);
  EXPECT_EQ(con.Attr(11, 65), 48);
  EXPECT_EQ(con.Attr(11, 66), 49);
  EXPECT_EQ(con.Attr(12, 67), 49);
  EXPECT_EQ(con.Attr(10, 11), 31);
  EXPECT_EQ(con.Attr(10, 68), 31);
  EXPECT_EQ(con.Attr(9, 40), 31);
  EXPECT_EQ(con.Attr(13, 40), 31);
  EXPECT_EQ(con.CursorRow(), 5);
  EXPECT_EQ(con.CursorCol(), 6);
  EXPECT_FALSE(con.CursorVisible());
}

TEST(MessageLine, ErrorIsAllBrightWhiteOnRed) {
  ScriptConsole con;
  con.ClearRect(1, 1, 25, 80, 31);
  ShowMessageLine(con, "PRINTER is not on line", kMessageError, false);
  EXPECT_EQ(con.Text(11, 27, 26), static_cast<char>(179) + std::string(" PRINTER is not on line ") +
                                      static_cast<char>(179));
  for (int row = 10; row <= 12; ++row) {
    for (int col = 27; col <= 52; ++col) EXPECT_EQ(con.Attr(row, col), 79) << row << "," << col;
    EXPECT_EQ(con.Attr(row, 26), 31);
    EXPECT_EQ(con.Attr(row, 53), 31);
  }
}

TEST(MessageLine, WaitIgnoresKeysTypedBeforeAndRestores) {
  ScriptConsole con;
  FillPattern(con);
  con.SetCursor(3, 4);
  const Snapshot before = Take(con);
  con.Key('a');  // typed before the message appears
  for (int i = 0; i < 10 && con.KeysWaiting() == 0; ++i) {
  }
  ASSERT_EQ(con.KeysWaiting(), 1);
  con.Pause(500);
  con.Key('b');

  ShowMessageLine(con, "PRINTER is not on line", kMessageError, true);
  EXPECT_TRUE(con.ScriptDone());  // it waited for the second key
  EXPECT_EQ(Take(con), before);
  EXPECT_EQ(con.CursorRow(), 3);
  EXPECT_EQ(con.CursorCol(), 4);
  EXPECT_FALSE(con.CursorVisible());
}

}  // namespace
}  // namespace hydrel
