// Start-up and shutdown: the colour scheme from the command line, the text
// colours found and given back, the whole run from title to exit.
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app_screen.h"

namespace hydrel::testing {
namespace {

TEST(QueryColoursTest, FindsTheTextColourAndLeavesTheScreenAsItWas) {
  ScriptConsole con;
  con.SetColour(14 + 16, 4);  // blinking yellow on red
  con.PrintAt("Q", 1, 1, 0x1E);
  con.SetCursor(7, 9);

  int fg = -1, bg = -1;
  QueryColours(con, fg, bg);
  EXPECT_EQ(fg, 30);
  EXPECT_EQ(bg, 4);
  EXPECT_EQ(con.CurrentAttr(), 0xCE);
  EXPECT_EQ(con.Text(1, 1, 1), "Q");
  EXPECT_EQ(con.Attr(1, 1), 0x1E);
  EXPECT_EQ(con.CursorRow(), 7);
  EXPECT_EQ(con.CursorCol(), 9);
}

TEST(StartUpTest, CommandLineSwitchSelectsMonochromeWidgets) {
  struct Case {
    const char* commandLine;
    bool colourDisplay;
    int isColour;
  } cases[] = {
      {"", true, -1},       {"/B", true, 0},   {"/b", true, 0},
      {"  x/bw", true, 0},  {"/C", true, -1},  {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("command line '") + c.commandLine + "'");
    ScriptConsole con({.colour = c.colourDisplay, .commandLine = c.commandLine});
    Program p(con);
    EXPECT_EQ(p.scheme.IsColour, c.isColour);
    EXPECT_EQ(p.scheme.FrameAttr, c.isColour ? 49 : 112);
  }
}

TEST(StartUpTest, RunsFromTheTitleToExitAndGivesTheColoursBack) {
  ScriptConsole con;
  con.SetColour(7, 0);
  con.ClearScreen();
  con.Key(' ');  // leaves the title screen
  con.AltChord('e');
  con.Key('e');  // "Exit to DOS"
  EXPECT_EQ(RunInteractive(con), 0);
  EXPECT_TRUE(con.ScriptDone());
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(con.Row(r), std::string(80, ' '));
    EXPECT_EQ(con.Attr(r, 1), 7);
    EXPECT_EQ(con.Attr(r, 80), 7);
  }
}

TEST(StartUpTest, MonochromeRunShowsTheHelpBoxInMonochromeColours) {
  ScriptConsole con({.commandLine = "/b"});
  con.Key(' ');
  con.AltChord('l');
  con.Ext(scan::F1);
  EXPECT_THROW(RunInteractive(con), ScriptExhausted);
  EXPECT_EQ(con.Attr(14, 7), 112);   // frame
  EXPECT_EQ(con.Attr(15, 9), 112);   // text
  EXPECT_EQ(con.Text(15, 9, 16), "This method uses");
  EXPECT_EQ(con.Attr(2, 1), 31);     // the work area is bright white on blue
}

}  // namespace
}  // namespace hydrel::testing
