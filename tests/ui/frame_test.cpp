// Screen frame (hint line, status line, clock) and the colour scheme.
#include "ui/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/colour_scheme.h"
#include "ui/script_console.h"

namespace hydrel {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A console whose time of day the test sets directly, and that keeps the
// time its caller asked to be woken at.
class ClockConsole : public ScriptConsole {
 public:
  double time = 9 * 3600.0;
  double wakeAt = -1;
  double TimeOfDay() override { return time; }
  void WakeAt(double timeOfDay) override { wakeAt = timeOfDay; }
};

TEST(ColourScheme, DisplayTypeAndSwitch) {
  struct Case {
    int type;
    bool slashB;
    bool colour;
  };
  const Case cases[] = {
      {1, false, false}, {2, false, false}, {4, false, false}, {10, false, false},
      {3, false, true},  {5, false, true},  {6, false, true},  {7, false, true},
      {8, false, true},  {9, false, true},  {11, false, true}, {7, true, false},
      {3, true, false},  {1, true, false},  {0, false, false},  // not a known display
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + (c.slashB ? " /B" : ""));
    const ColourScheme s = MakeColourScheme(c.type, c.slashB);
    EXPECT_EQ(s.MonitorType, c.type);
    if (c.colour) {
      EXPECT_EQ(s.IsColour, -1);
      EXPECT_EQ(s.FrameAttr, 49);
      EXPECT_EQ(s.TextAttr, 48);
      EXPECT_EQ(s.HighlightAttr, 31);
    } else {
      EXPECT_EQ(s.IsColour, 0);
      EXPECT_EQ(s.FrameAttr, 112);
      EXPECT_EQ(s.TextAttr, 112);
      EXPECT_EQ(s.HighlightAttr, 15);
    }
  }
  for (int type : {1, 2, 4, 10}) EXPECT_TRUE(IsMonochromeDisplay(type)) << type;
  for (int type : {3, 5, 6, 7, 8, 9, 11}) EXPECT_FALSE(IsMonochromeDisplay(type)) << type;
}

TEST(ScreenFrame, HintsAreCentredOnRow24) {
  ScriptConsole con;
  std::string dest;
  ScreenFrame frame(con, dest);
  con.SetCursor(7, 33);

  frame.ShowHint(3);  // 59 characters
  const std::string hint3 = ScreenFrame::HintText(3);
  ASSERT_EQ(hint3.size(), 59u);
  EXPECT_EQ(con.Row(24), Blanks(10) + hint3 + Blanks(11));

  frame.ShowHint(5);  // 19 characters: the odd blank goes to the right
  EXPECT_EQ(con.Row(24), Blanks(30) + "Press [Esc] to Quit" + Blanks(31));

  frame.ShowHint(4);  // the empty hint clears the line
  EXPECT_EQ(con.Row(24), Blanks(80));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(con.Attr(24, col), 112) << col;

  frame.ShowHint(6);
  EXPECT_EQ(con.Text(24, 28, 25), "Press Any Key to Continue");
  EXPECT_EQ(con.CursorRow(), 7);
  EXPECT_EQ(con.CursorCol(), 33);
}

TEST(ScreenFrame, StatusFieldsKeepTheOthers) {
  ScriptConsole con;
  std::string dest = "PIPEJOB.prn";  // 11 characters
  ScreenFrame frame(con, dest);
  con.SetCursor(12, 5);

  frame.ShowStatus(4);
  frame.ShowStatus(2);
  frame.ShowStatus(3);
  EXPECT_EQ(con.Text(25, 1, 69),
            " [F1] = Help/Info.  " + std::string("Print to PRINTER") + Blanks(15) + Blanks(18));

  frame.ShowStatus(5);
  EXPECT_EQ(con.Text(25, 21, 31), "Print to File - PIPEJOB.prn" + Blanks(4));
  EXPECT_EQ(con.Text(25, 1, 20), " [F1] = Help/Info.  ");  // field A untouched

  frame.ShowStatus(1);
  EXPECT_EQ(con.Text(25, 1, 20), Blanks(20));
  EXPECT_EQ(con.Text(25, 21, 16), "Print to File - ");

  dest.clear();  // the frame reads the destination when it draws
  frame.ShowStatus(5);
  EXPECT_EQ(con.Text(25, 21, 31), Blanks(31));

  for (int col = 1; col <= 69; ++col) EXPECT_EQ(con.Attr(25, col), 116) << col;
  EXPECT_EQ(con.CursorRow(), 12);
  EXPECT_EQ(con.CursorCol(), 5);
}

TEST(ScreenFrame, ClockDrawsOncePerSecond) {
  ClockConsole con;
  std::string dest;
  ScreenFrame frame(con, dest);
  con.SetCursor(3, 9);
  float stamp = 0;

  con.time = 9 * 3600 + 5 * 60 + 7.25;
  frame.UpdateClock(stamp);
  EXPECT_EQ(con.Text(25, 70, 11), "09:05:07   ");
  for (int col = 70; col <= 80; ++col) EXPECT_EQ(con.Attr(25, col), 116) << col;

  // Within the second (and exactly one second later) nothing is redrawn.
  con.PrintAt("x", 25, 70, 7);
  for (double t : {7.3, 7.9, 8.25}) {
    con.time = 9 * 3600 + 5 * 60 + t;
    frame.UpdateClock(stamp);
    EXPECT_EQ(con.Text(25, 70, 1), "x") << t;
  }
  con.time = 9 * 3600 + 5 * 60 + 8.26;
  frame.UpdateClock(stamp);
  EXPECT_EQ(con.Text(25, 70, 8), "09:05:08");
  EXPECT_EQ(con.CursorRow(), 3);
  EXPECT_EQ(con.CursorCol(), 9);
}

// An idle console sleeps until the clock's next redraw: the frame tells it
// when that is, on every pass, drawn or not; the moment lies just past the
// stamp's second, so the wake-up finds the clock due.
TEST(ScreenFrame, ClockTellsTheConsoleWhenItIsNextDue) {
  ClockConsole con;
  std::string dest;
  ScreenFrame frame(con, dest);
  float stamp = 0;
  for (double t : {100.25, 100.9, 101.25}) {
    con.time = t;
    frame.UpdateClock(stamp);
    EXPECT_DOUBLE_EQ(con.wakeAt, 101.25) << t;
  }
  con.time = 101.26;
  frame.UpdateClock(stamp);
  EXPECT_DOUBLE_EQ(con.wakeAt, static_cast<double>(stamp) + 1.0);
  EXPECT_LE(static_cast<double>(stamp), 101.26);
  EXPECT_GT(con.wakeAt, 102.25);
  // At the deadline and a hair after it, the clock is drawn.
  con.PrintAt("x", 25, 70, 7);
  con.time = con.wakeAt + 1e-4;
  frame.UpdateClock(stamp);
  EXPECT_EQ(con.Text(25, 70, 8), "00:01:42");
}

TEST(ScreenFrame, ClockRoundsWholeSecondsAndNeverShowsSixty) {
  struct Case {
    double time;
    const char* text;
  };
  const Case cases[] = {
      {9 * 3600 + 59.49, "09:00:59"},
      {9 * 3600 + 59.5, "09:01:00"},  // not "09:00:60"
      {10 * 3600 - 0.4, "10:00:00"},  // not "09:59:60"
      {86400 - 0.3, "00:00:00"},      // not "23:59:60" nor "24:00:00"
      {1.2, "00:00:01"},
      {45296.0, "12:34:56"},
  };
  for (const Case& c : cases) {
    ClockConsole con;
    std::string dest;
    ScreenFrame frame(con, dest);
    float stamp = 0;
    con.time = c.time;
    frame.UpdateClock(stamp);
    EXPECT_EQ(con.Text(25, 70, 8), c.text) << c.time;
  }
}

TEST(ScreenFrame, ClockRunsOnAfterMidnight) {
  ClockConsole con;
  std::string dest;
  ScreenFrame frame(con, dest);
  float stamp = 0;
  con.time = 86400 - 1.2;
  frame.UpdateClock(stamp);
  EXPECT_EQ(con.Text(25, 70, 8), "23:59:59");
  con.time = 0.6;  // the time of day has wrapped: below the stamp
  frame.UpdateClock(stamp);
  EXPECT_EQ(con.Text(25, 70, 8), "00:00:01");
  con.time = 2.7;
  frame.UpdateClock(stamp);
  EXPECT_EQ(con.Text(25, 70, 8), "00:00:03");
}

// The same through the console's own virtual clock, which wraps at midnight:
// a polling loop keeps the clock running across it.
TEST(ScreenFrame, ClockInAPollingLoopAcrossMidnight) {
  ScriptOptions options;
  options.startTime = 86400 - 2.0;
  ScriptConsole con(options);
  std::string dest;
  ScreenFrame frame(con, dest);
  float stamp = 0;
  con.Pause(3500);
  con.Key('x');
  try {
    for (;;) {
      con.ReadKeyNow();
      frame.UpdateClock(stamp);
    }
  } catch (const ScriptExhausted&) {
  }
  // 3.5 s of pause and the 1 s grace after 23:59:58: the clock has moved on
  // past midnight.
  EXPECT_LT(con.Now(), 10.0);
  EXPECT_EQ(con.Text(25, 70, 6), "00:00:");
  EXPECT_GE(con.Text(25, 76, 2), "01");
}

}  // namespace
}  // namespace hydrel
