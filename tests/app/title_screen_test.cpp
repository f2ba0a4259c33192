// The title panel's geometry and colours, and the sweep that restores the
// shaded screen.
#include "app/title_screen.h"

#include <gtest/gtest.h>

#include "app_screen.h"

namespace hydrel::testing {
namespace {

const char kShade = static_cast<char>(176);

class TitleScreenTest : public AppScreen {};

TEST_F(TitleScreenTest, PanelGeometryFollowsTheLongestLine) {
  const std::vector<std::string> lines = TitlePanelLines(p);
  const PanelGeometry g = TitlePanelGeometry(lines);
  EXPECT_EQ(g.width, 29);
  EXPECT_EQ(g.top, 2);
  EXPECT_EQ(g.bottom, 23);
  EXPECT_EQ(g.left, 25);
  EXPECT_EQ(g.right, 54);
  // Halves go to the even column: 27.5 -> 28, 36.5 -> 36, 35.5 -> 36.
  EXPECT_EQ(TitleLineColumn(g, lines[21]), 27);
  EXPECT_EQ(TitleLineColumn(g, lines[5]), 28);
  EXPECT_EQ(TitleLineColumn(g, lines[2]), 36);
  EXPECT_EQ(TitleLineColumn(g, lines[4]), 36);
}

TEST_F(TitleScreenTest, ShowsThePanelOverTheShadeAndWaits) {
  RunUntilIdle([&] { TitleScreen(p); });
  EXPECT_EQ(Row(1), std::string(80, kShade));
  EXPECT_EQ(con.Attr(1, 1), 15);
  EXPECT_EQ(Text(12, 1, 24), std::string(24, kShade));
  EXPECT_EQ(Text(12, 56, 25), std::string(25, kShade));

  EXPECT_EQ(con.CellChar(2, 25), static_cast<char>(201));  // double frame corners
  EXPECT_EQ(con.CellChar(2, 54), static_cast<char>(187));
  EXPECT_EQ(con.CellChar(23, 25), static_cast<char>(200));
  EXPECT_EQ(con.CellChar(23, 54), static_cast<char>(188));
  EXPECT_EQ(con.Attr(2, 25), 28);
  EXPECT_EQ(Text(3, 26, 28), std::string(28, ' '));
  EXPECT_EQ(con.Attr(3, 26), 25);

  EXPECT_EQ(Text(4, 36, 6), "Hydrel");
  EXPECT_EQ(Text(6, 36, 8), " Hydrel ");
  EXPECT_EQ(Text(7, 28, 24), "11 January 1992 version.");
  EXPECT_EQ(con.Attr(7, 28), 30);
  // The prompt is set into the bottom frame line.
  EXPECT_EQ(Text(23, 25, 30), std::string("\xC8\xCD") + "PRESS any KEY to CONTINUE" + "\xCD\xCD\xBC");
  EXPECT_EQ(con.Attr(23, 27), 30);
  EXPECT_FALSE(con.CursorVisible());
}

TEST_F(TitleScreenTest, AKeySweepsTheShadeBackAndClearsTheScreen) {
  con.Key('x');
  TitleScreen(p);
  EXPECT_TRUE(RowsBlank(1, 25, 31));
}

TEST_F(TitleScreenTest, SweepRestoresEveryCellOfTheSavedScreen) {
  // A saved screen whose every cell differs from what is shown.
  std::vector<std::uint16_t> saved;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const int ch = 'A' + (r * 80 + c) % 26;
      const int attr = 1 + (r + c) % 126;
      saved.push_back(static_cast<std::uint16_t>(ch | attr << 8));
    }
  }
  con.SetColour(7, 0);
  con.ClearScreen();
  SweepRestore(p, saved);
  EXPECT_EQ(con.SaveRect(1, 1, 25, 80), saved);
}

}  // namespace
}  // namespace hydrel::testing
