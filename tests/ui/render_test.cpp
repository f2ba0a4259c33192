// The renderer: frames replayed on a small terminal model must reproduce the
// virtual screen, and a change sends only the changed cells.
#include "ui/terminal_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ui/code_page.h"

namespace hydrel {
namespace {

// Just enough of a terminal to replay the renderer's output: CUP, ED 2, SGR
// as the renderer writes it (16 colours and blink), DEC graphics switching,
// UTF-8 text, with autowrap off. Counts the cells written.
struct TermModel {
  // An attr of -1 lies outside the attribute range 0 to 255, so a cell that was neither cleared
  // nor written can't pass ExpectShows.
  struct MCell {
    char32_t ch = U' ';
    int attr = -1;
  };
  MCell cells[kScreenRows][kScreenCols];
  // Row and col count from 1 as in CUP, while cells is indexed from 0. They persist with attr and
  // dec from one Feed to the next, so frames can be fed one after another.
  int row = 1, col = 1, attr = 7;
  bool dec = false, cursorShown = true;
  int written = 0;

  // Starts from grey on black each time, which works because the renderer's SGR sequences open
  // with the reset 0; a sequence that changed one colour alone would lose the other here. Example:
  // 0;93;41 gives fg 8 + 6 = 14 and bg 4, so 14 | 4 << 4 = 78, the attribute 0x4E.
  static int FromSgr(const std::vector<int>& p) {
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI -> PC
    int fg = 7, bg = 0, blink = 0;
    for (int v : p) {
      if (v >= 30 && v <= 37) fg = kPc[v - 30];
      if (v >= 90 && v <= 97) fg = 8 + kPc[v - 90];
      if (v >= 40 && v <= 47) bg = kPc[v - 40];
      if (v == 5) blink = 128;
    }
    return fg | bg << 4 | blink;
  }

  // Expects whole sequences and whole UTF-8 characters in s: a sequence split over two calls is
  // not carried over.
  void Feed(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
      auto b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '(') {
        dec = s[i + 2] == '0';
        i += 3;
      } else if (b == 0x1b && s[i + 1] == '[') {
        // The parameters run up to the first byte in 0x40 to 0x7e, the final byte f. A cursor
        // shape such as ESC [ 3 space q is read to its end this way and then has no effect on the
        // model.
        std::size_t j = i + 2;
        std::string params;
        while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e)) params += s[j++];
        char f = s[j];
        std::vector<int> p;
        int v = 0;
        bool any = false;
        for (char c : params) {
          if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            any = true;
          } else if (c == ';') {
            p.push_back(v);
            v = 0;
          }
        }
        // Keeps a missing parameter apart from a zero: "8;22" gives {8, 22}, "2" gives {2} and the
        // column defaults to 1, and an empty list sends CUP to the top left.
        if (any || !p.empty()) p.push_back(v);
        if (f == 'H') {
          row = p.size() > 0 ? p[0] : 1;
          col = p.size() > 1 ? p[1] : 1;
        } else if (f == 'J') {
          for (auto& r : cells)
            for (auto& c : r) c = MCell{U' ', 7};
        } else if (f == 'm') {
          attr = FromSgr(p);
        } else if ((f == 'h' || f == 'l') && params == "?25") {
          cursorShown = f == 'h';
        }
        i = j + 1;
      } else {
        // The lead byte gives the length and the top bits, and each further byte adds six. E2 96
        // 91 runs 2, then 0x96, then 0x2591.
        char32_t cp = b;
        int len = 1;
        if (b >= 0xF0) { cp = b & 7; len = 4; }
        else if (b >= 0xE0) { cp = b & 15; len = 3; }
        else if (b >= 0xC0) { cp = b & 31; len = 2; }
        for (int k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        // The offset keeps a line drawn with the DEC letter q from comparing equal to a plain q.
        if (dec) cp = 0xDEC0000 + cp;  // marks a DEC graphics letter
        cells[row - 1][col - 1] = MCell{cp, attr};
        ++written;
        // With autowrap off the cursor stays in the last column, so output that relied on wrapping
        // to the next row would fail the comparison.
        if (col < kScreenCols) ++col;
      }
    }
  }
};

// A failed ASSERT returns from this function alone; the calling test carries on with its next
// statement.
void ExpectShows(const TermModel& t, const ScreenBuffer& s) {
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c) {
      ASSERT_EQ(t.cells[r - 1][c - 1].ch, CodePageGlyph(s.At(r, c).ch)) << r << "," << c;
      ASSERT_EQ(t.cells[r - 1][c - 1].attr, s.At(r, c).attr) << r << "," << c;
    }
}

CursorView Hidden() {
  CursorView v;
  v.visible = false;
  return v;
}

TEST(Render, FirstFrameRepaintsAllThenNothingUnchanged) {
  ScreenBuffer s;
  s.ClearRect(1, 1, 25, 80, 31);
  s.DrawBox(2, 2, 10, 40, 2, 31);
  s.PrintAt("\xb0\xb1\xb2\xdb\xf8 Hydrel", 5, 5, 0x4E);
  TerminalRenderer r;
  std::string out;
  ASSERT_TRUE(r.Frame(s.Cells(), Hidden(), out));
  // ESC [ ? 2 5 l is six bytes long, so the bound leaves room for hiding the cursor before the
  // clear. A missing clear gives npos, which also fails.
  EXPECT_LE(out.find("\x1b[0m\x1b[H\x1b[2J"), 6u) << "a full repaint starts by clearing";
  TermModel t;
  t.Feed(out);
  // A full repaint sends the blank cells too, although the screen was just cleared.
  EXPECT_EQ(t.written, kScreenRows * kScreenCols);
  ExpectShows(t, s);
  std::string again;
  EXPECT_FALSE(r.Frame(s.Cells(), Hidden(), again));
  EXPECT_TRUE(again.empty());
}

TEST(Render, OneSpanRepaintSendsOneMoveOneAttributeAndTheCells) {
  ScreenBuffer s;
  s.ClearRect(1, 1, 25, 80, 31);
  s.PrintAt("Isothermal - Downstream", 8, 20, 112);
  TerminalRenderer r;
  std::string out;
  r.Frame(s.Cells(), Hidden(), out);
  // The text covers columns 20 to 42, so columns 22 to 41 run from the "o" to the "a" of
  // "Downstream". PaintRect changes attributes and leaves the characters, which must be sent again
  // all the same.
  s.PaintRect(8, 22, 8, 41, 7);  // a 20-cell highlight moves in
  out.clear();
  ASSERT_TRUE(r.Frame(s.Cells(), Hidden(), out));
  EXPECT_EQ(out, "\x1b[8;22H\x1b[0;37;40mothermal - Downstrea");
}

TEST(Render, RandomEditsReplayExactlyAndSendOnlyChangedRuns) {
  // The fixed seed replays the same edits on every run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  ScreenBuffer s;
  TerminalRenderer r;
  TermModel t;
  std::string out;
  r.Frame(s.Cells(), Hidden(), out);
  t.Feed(out);
  for (int round = 0; round < 200; ++round) {
    CellGrid before = s.Cells();
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      int row = 1 + static_cast<int>(rng() % 25), col = 1 + static_cast<int>(rng() % 80);
      // One to twelve bytes of any value, control codes included, starting in any column, so a
      // text may reach beyond the right edge.
      std::string text(1 + rng() % 12, '\0');
      for (char& c : text) c = static_cast<char>(rng() % 256);
      s.PrintAt(text, row, col, static_cast<int>(rng() % 256));
    }
    int changed = 0;
    // Changes are counted by comparing grids, since edits can overlap or write what a cell already
    // held.
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != s.Cells()[i];
    out.clear();
    r.Frame(s.Cells(), Hidden(), out);
    // Counts this frame alone, while the model's cells carry on from the earlier frames.
    t.written = 0;
    t.Feed(out);
    ExpectShows(t, s);
    // Runs may take in at most three unchanged cells between changed ones.
    EXPECT_LE(t.written, changed * 4) << "round " << round;
    EXPECT_GE(t.written, changed);
  }
}

// The low four bits are the foreground, the next three the background and bit 7 blink. Mono has no
// colours: bright becomes bold, foreground 1 underline, and background 7 reverse.
TEST(Render, AttributesToSgr) {
  struct Case {
    int attr;
    const char* ansi;
    const char* mono;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m", "\x1b[0m"},
      {0x1F, "\x1b[0;97;44m", "\x1b[0;1m"},
      {0x70, "\x1b[0;30;47m", "\x1b[0;7m"},
      {0x4E, "\x1b[0;93;41m", "\x1b[0;1m"},
      {0x06, "\x1b[0;33;40m", "\x1b[0m"},
      {0x08, "\x1b[0;90;40m", "\x1b[0;1m"},
      {0x01, "\x1b[0;34;40m", "\x1b[0;4m"},
      {0x8F, "\x1b[0;97;40;5m", "\x1b[0;1;5m"},
      {0x7F, "\x1b[0;97;47m", "\x1b[0;1;7m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalRenderer::Sgr(c.attr, ColourMode::Ansi16), c.ansi) << c.attr;
    EXPECT_EQ(TerminalRenderer::Sgr(c.attr, ColourMode::Mono), c.mono) << c.attr;
  }
  EXPECT_EQ(TerminalRenderer::Sgr(0x1E, ColourMode::TrueColour),
            "\x1b[0;38;2;255;255;85;48;2;0;0;170m");
  // Colour 6 is brown: its green is 85, where a dark yellow would have 170.
  EXPECT_EQ(TerminalRenderer::Sgr(0x06, ColourMode::TrueColour),
            "\x1b[0;38;2;170;85;0;48;2;0;0;0m");
}

TEST(Render, CodePageToUtf8) {
  struct Case {
    std::uint8_t code;
    const char* utf8;
  };
  const Case cases[] = {
      {'A', "A"},           {0, " "},          {255, " "},           {8, "\u25D8"},
      {24, "\u2191"},       {25, "\u2193"},    {176, "\u2591"},      {177, "\u2592"},
      {178, "\u2593"},      {219, "\u2588"},   {248, "\u00B0"},      {196, "\u2500"},
      {179, "\u2502"},      {218, "\u250C"},   {191, "\u2510"},      {192, "\u2514"},
      {217, "\u2518"},      {195, "\u251C"},   {180, "\u2524"},      {205, "\u2550"},
      {186, "\u2551"},      {201, "\u2554"},   {187, "\u2557"},      {200, "\u255A"},
      {188, "\u255D"},      {213, "\u2552"},   {184, "\u2555"},      {212, "\u2558"},
      {190, "\u255B"},      {214, "\u2553"},   {183, "\u2556"},      {211, "\u2559"},
      {189, "\u255C"},      {130, "\u00E9"},   {227, "\u03C0"},      {127, "\u2302"},
  };
  // The cast makes a failure print the code as a number instead of a raw character.
  for (const Case& c : cases) EXPECT_EQ(TerminalRenderer::Glyph(c.code, GlyphMode::Utf8), c.utf8) << int(c.code);
  EXPECT_EQ(TerminalRenderer::Glyph(196, GlyphMode::Ascii), "-");
  EXPECT_EQ(TerminalRenderer::Glyph(186, GlyphMode::Ascii), "|");
  EXPECT_EQ(TerminalRenderer::Glyph(201, GlyphMode::Ascii), "+");
  EXPECT_EQ(TerminalRenderer::Glyph(177, GlyphMode::Ascii), "#");
  for (int c = 0; c < 256; ++c) {
    char a = AsciiStandIn(static_cast<std::uint8_t>(c));
    EXPECT_TRUE(a >= 32 && a < 127) << c;
  }
}

TEST(Render, DecGraphicsOutsideUtf8) {
  RenderCaps caps;
  caps.glyphs = GlyphMode::DecGraphics;
  TerminalRenderer r(caps);
  ScreenBuffer s;
  std::string out;
  r.Frame(s.Cells(), Hidden(), out);
  s.DrawBox(1, 1, 3, 4, 2, 7);
  s.PrintAt("ab", 2, 2, 7);
  out.clear();
  r.Frame(s.Cells(), Hidden(), out);
  // The character set switches only where it must: line drawing stays on across the move to row 2,
  // goes off for "ab", and is off again at the end. Column 1 is left out of the moves, and no SGR
  // is sent as attribute 7 is already in force.
  EXPECT_EQ(out,
            "\x1b[H\x1b(0lqqk\x1b[2Hx\x1b(B" "ab\x1b(0x\x1b[3Hmqqj\x1b(B");
}

TEST(Render, CursorShapeVisibilityAndSync) {
  RenderCaps caps;
  caps.syncOutput = true;
  TerminalRenderer r(caps);
  ScreenBuffer s;
  std::string out;
  CursorView v;
  v.row = 5;
  v.col = 10;
  v.firstLine = 6;
  v.lastLine = 7;
  r.Frame(s.Cells(), v, out);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
  // The cursor is placed, shaped and shown before the synchronized update ends, so it appears
  // together with the finished frame.
  EXPECT_NE(out.find("\x1b[5;10H\x1b[3 q\x1b[?25h\x1b[?2026l"), std::string::npos);
  out.clear();
  v.firstLine = 0;  // insert mode: a block
  v.lastLine = 7;
  ASSERT_TRUE(r.Frame(s.Cells(), v, out));
  EXPECT_EQ(out, "\x1b[1 q");  // no drawing: no synchronized update needed
  out.clear();
  v.visible = false;
  ASSERT_TRUE(r.Frame(s.Cells(), v, out));
  EXPECT_EQ(out, "\x1b[?25l");
  out.clear();
  EXPECT_FALSE(r.Frame(s.Cells(), v, out));

  // Without synchronized output a visible cursor is hidden while drawing.
  TerminalRenderer plain;
  CursorView shown;
  out.clear();
  plain.Frame(s.Cells(), shown, out);
  s.PrintAt("x", 3, 3, 7);
  out.clear();
  plain.Frame(s.Cells(), shown, out);
  // Drawing leaves the cursor behind the "x", so it is moved back to its own place, the top left,
  // before it is shown again.
  EXPECT_EQ(out, "\x1b[?25l\x1b[3;3Hx\x1b[H\x1b[?25h");
}

TEST(Render, CursorShapes) {
  struct Case {
    int first, last;
    const char* xterm;
    const char* linuxConsole;
  };
  const Case cases[] = {
      {6, 7, "\x1b[3 q", "\x1b[?2c"},   {12, 13, "\x1b[3 q", "\x1b[?2c"},
      {13, 13, "\x1b[3 q", "\x1b[?2c"}, {0, 7, "\x1b[1 q", "\x1b[?6c"},
      {0, 13, "\x1b[1 q", "\x1b[?6c"},  {10, 13, "\x1b[1 q", "\x1b[?3c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalRenderer::CursorShapeSequence(c.first, c.last, false), c.xterm);
    EXPECT_EQ(TerminalRenderer::CursorShapeSequence(c.first, c.last, true), c.linuxConsole);
  }
}

}  // namespace
}  // namespace hydrel
