// The virtual screen services shared by both consoles (through ScriptConsole).
#include <gtest/gtest.h>

#include "ui/script_console.h"

namespace hydrel {
namespace {

// Rows and columns count from 1. The text is compared across the full width, while attributes are
// sampled only at the two edges of each row.
TEST(ConsoleScreen, StartsBlankInAttributeSeven) {
  ScriptConsole con;
  for (int r = 1; r <= kScreenRows; ++r) {
    EXPECT_EQ(con.Row(r), std::string(80, ' '));
    EXPECT_EQ(con.Attr(r, 1), 7);
    EXPECT_EQ(con.Attr(r, 80), 7);
  }
  EXPECT_EQ(con.CursorRow(), 1);
  EXPECT_EQ(con.CursorCol(), 1);
}

TEST(ConsoleScreen, PrintAtClipsAndKeepsAttr255) {
  ScriptConsole con;
  con.PrintAt("Hello", 3, 78, 30);
  EXPECT_EQ(con.Text(3, 78, 3), "Hel");
  EXPECT_EQ(con.Attr(3, 80), 30);
  EXPECT_EQ(con.Text(4, 1, 2), "  ");  // nothing wrapped
  con.PrintAt("ab", 3, -1, 31);         // starts off screen: only what is on it
  EXPECT_EQ(con.Text(3, 1, 1), " ");
  // Columns left of the screen still use up characters: a falls on column 0, so b lands on 1 and c
  // on 2.
  con.PrintAt("abc", 3, 0, 31);
  EXPECT_EQ(con.Text(3, 1, 2), "bc");
  // Rows 0 and 26 lie just outside the screen; these two calls only have to return without harm.
  con.PrintAt("xy", 0, 1, 31);
  con.PrintAt("xy", 26, 1, 31);
  // Attribute 255 replaces the character but leaves the cell's colour, so column 79 keeps the 30
  // from the first print.
  con.PrintAt("Z", 3, 79, 255);
  EXPECT_EQ(con.CellChar(3, 79), 'Z');
  EXPECT_EQ(con.CellAttr(3, 79), 30);
  // Ten characters are asked for at column 78, but only columns 78 to 80 exist, so three come
  // back.
  EXPECT_EQ(con.ReadScreen(3, 78, 10), "HZl");
  EXPECT_EQ(con.CellAttr(0, 0), 7);
}

TEST(ConsoleScreen, PrintAtCursorDoesNotMoveTheCursor) {
  ScriptConsole con;
  con.SetCursor(5, 10);
  con.PrintAtCursor("abc", 79);
  EXPECT_EQ(con.Text(5, 10, 3), "abc");
  EXPECT_EQ(con.Attr(5, 12), 79);
  EXPECT_EQ(con.CursorRow(), 5);
  EXPECT_EQ(con.CursorCol(), 10);
}

TEST(ConsoleScreen, RectanglesClipToTheScreen) {
  ScriptConsole con;
  // The arguments run top, left, bottom, right; clipping leaves rows 1 to 2 and columns 75 to 80.
  con.ClearRect(-3, 75, 2, 90, 112);
  EXPECT_EQ(con.Attr(1, 75), 112);
  EXPECT_EQ(con.Attr(2, 80), 112);
  EXPECT_EQ(con.Attr(3, 80), 7);
  con.PrintAt("abc", 10, 1, 7);
  // Painting changes attributes only, so the text printed just before must survive.
  con.PaintRect(10, 0, 10, 2, 78);
  EXPECT_EQ(con.Text(10, 1, 3), "abc");
  EXPECT_EQ(con.Attr(10, 2), 78);
  EXPECT_EQ(con.Attr(10, 3), 7);
}

TEST(ConsoleScreen, SaveRestoreRoundTripAndOffScreenBlanks) {
  ScriptConsole con;
  con.PrintAt("AB", 25, 79, 0x1F);
  // The 3 by 3 block is stored row by row with off-screen cells included, so (25,79) is at index 3
  // and the same rectangle lines up again on restore. Each cell holds the attribute in the high
  // byte and the character in the low one.
  auto saved = con.SaveRect(24, 79, 26, 81);
  ASSERT_EQ(saved.size(), 9u);
  EXPECT_EQ(saved[0], 0x0720);          // (24,79) blank 7
  EXPECT_EQ(saved[3], 'A' | 0x1F << 8);  // (25,79)
  EXPECT_EQ(saved[4], 'B' | 0x1F << 8);
  EXPECT_EQ(saved[5], 0x0720);          // (25,81) outside
  EXPECT_EQ(saved[8], 0x0720);
  con.ClearScreen();
  std::vector<std::uint16_t> cells(9, 'X' | 0x4E << 8);
  con.RestoreRect(24, 79, 26, 81, cells);
  EXPECT_EQ(con.Text(24, 79, 2), "XX");
  EXPECT_EQ(con.Text(25, 79, 2), "XX");
  EXPECT_EQ(con.Attr(25, 80), 0x4E);
  con.RestoreRect(24, 79, 26, 81, saved);
  EXPECT_EQ(con.Text(25, 79, 2), "AB");
  EXPECT_EQ(con.Attr(24, 79), 7);
  // A short buffer restores what it has.
  con.RestoreRect(1, 1, 1, 5, {'q' | 7 << 8});
  EXPECT_EQ(con.Text(1, 1, 2), "q ");
}

// Style 3 pairs the horizontal of style 2 (205) with the vertical of style 1 (179), and style 4
// does the reverse. Style 177 uses its own number as the character for the whole frame.
TEST(ConsoleScreen, DrawBoxStyles) {
  struct Case {
    int style;
    unsigned char h, v, tl, tr, bl, br;
  };
  const Case cases[] = {
      {1, 196, 179, 218, 191, 192, 217},
      {2, 205, 186, 201, 187, 200, 188},
      {3, 205, 179, 213, 184, 212, 190},
      {4, 196, 186, 214, 183, 211, 189},
      {177, 177, 177, 177, 177, 177, 177},
  };
  for (const Case& c : cases) {
    ScriptConsole con;
    con.DrawBox(2, 3, 5, 10, c.style, 112);
    SCOPED_TRACE(c.style);
    // The cast matters because codes above 127 would come back negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(2, 3)), c.tl);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(2, 10)), c.tr);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(5, 3)), c.bl);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(5, 10)), c.br);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(2, 4)), c.h);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(5, 9)), c.h);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(3, 3)), c.v);
    EXPECT_EQ(static_cast<unsigned char>(con.CellChar(4, 10)), c.v);
    // The inside is not filled: it keeps its blank and attribute 7 although the frame is drawn in
    // 112.
    EXPECT_EQ(con.CellChar(3, 4), ' ');
    EXPECT_EQ(con.Attr(3, 4), 7);
    EXPECT_EQ(con.Attr(5, 10), 112);
  }
  ScriptConsole con;
  con.DrawBox(24, 78, 27, 83, 1, 112);  // clipped, no crash
  EXPECT_EQ(static_cast<unsigned char>(con.CellChar(24, 78)), 218);
  EXPECT_EQ(static_cast<unsigned char>(con.CellChar(25, 78)), 179);
  // The right corner would be at column 83, so the last visible column shows plain edge; likewise
  // row 25 shows the side, as the bottom is at row 27.
  EXPECT_EQ(static_cast<unsigned char>(con.CellChar(24, 80)), 196);
}

TEST(ConsoleScreen, ColourAndClearScreen) {
  ScriptConsole con;
  con.SetColour(15, 1);
  EXPECT_EQ(con.CurrentAttr(), 31);
  // Foreground 17 is 16 + 1: the 16 turns into the 128 bit, the 1 stays, and background 2 adds 2 *
  // 16.
  con.SetColour(17, 2);
  EXPECT_EQ(con.CurrentAttr(), 128 + 1 + 32);
  con.SetColour(15, 1);
  con.SetCursor(10, 10);
  con.PrintAt("x", 3, 3, 7);
  // Clearing fills with the current attribute, 15 + 1 * 16 = 31, and sends the cursor home.
  con.ClearScreen();
  EXPECT_EQ(con.Text(3, 3, 1), " ");
  EXPECT_EQ(con.Attr(3, 3), 31);
  EXPECT_EQ(con.Attr(25, 80), 31);
  EXPECT_EQ(con.CursorRow(), 1);
  EXPECT_EQ(con.CursorCol(), 1);
}

TEST(ConsoleScreen, CursorState) {
  ScriptConsole con;
  con.ShowCursor(false);
  EXPECT_FALSE(con.CursorVisible());
  con.SetCursorShape(0, 13);
  int a = 0, b = 0;
  con.CursorShape(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 13);
  // Unlike printing, which clips, a cursor position beyond the screen is pulled back to the last
  // row and column.
  con.SetCursor(30, 100);
  EXPECT_EQ(con.CursorRow(), 25);
  EXPECT_EQ(con.CursorCol(), 80);
}

// Letter codes run along the keyboard rows from Q = 16, A = 30 and Z = 44, in either case: P is
// ninth after Q, so 25. Digits run from 120 for 1, with 0 after 9; other characters give 0.
TEST(ConsoleKeys, AltScanCodes) {
  EXPECT_EQ(AltScanCode('Q'), 16);
  EXPECT_EQ(AltScanCode('p'), 25);
  EXPECT_EQ(AltScanCode('A'), 30);
  EXPECT_EQ(AltScanCode('l'), 38);
  EXPECT_EQ(AltScanCode('Z'), 44);
  EXPECT_EQ(AltScanCode('m'), 50);
  EXPECT_EQ(AltScanCode('C'), 46);
  EXPECT_EQ(AltScanCode('R'), 19);
  EXPECT_EQ(AltScanCode('1'), 120);
  EXPECT_EQ(AltScanCode('9'), 128);
  EXPECT_EQ(AltScanCode('0'), 129);
  EXPECT_EQ(AltScanCode(' '), 0);
  EXPECT_EQ(AltScanCode('-'), 0);
  EXPECT_EQ(AltScanCode('\0'), 0);
  const char* letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  for (const char* p = letters; *p; ++p) EXPECT_NE(AltScanCode(*p), 0) << *p;
}

}  // namespace
}  // namespace hydrel
