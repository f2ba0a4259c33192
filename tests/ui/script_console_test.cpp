// The script semantics of the headless console.
#include "ui/script_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hydrel {
namespace {

// Builds the string a read is expected to return, a NUL followed by the scan code; con.Ext, of the
// same name, queues such a key in the script.
std::string Ext(std::uint8_t s) { return ExtendedKey(s); }

// Polls until a key arrives (at most n polls); "" when none did.
std::string NextKey(ScriptConsole& con, int n = 1000) {
  // Once the script has run out the console throws after 100 empty polls, so with the default n
  // that comes before the empty return.
  for (int i = 0; i < n; ++i) {
    std::string k = con.ReadKeyNow();
    if (!k.empty()) return k;
  }
  return {};
}

TEST(ScriptConsole, KeyStepIsReturnedByTheSameCall) {
  ScriptConsole con;
  // Type queues one step per character, so this takes two polls to read.
  con.Type("ab");
  con.Key('\r');
  con.Ext(scan::Up);
  EXPECT_FALSE(con.ScriptDone());
  EXPECT_EQ(con.ReadKeyNow(), "a");
  EXPECT_EQ(con.ReadKeyNow(), "b");
  EXPECT_EQ(con.ReadKeyNow(), "\r");
  EXPECT_EQ(con.ReadKeyNow(), Ext(scan::Up));
  EXPECT_TRUE(con.ScriptDone());
  // The script is done, yet a poll still returns empty: the console allows a grace before it
  // throws.
  EXPECT_EQ(con.ReadKeyNow(), "");
}

TEST(ScriptConsole, OneStepPerCallAndKeysWaiting) {
  ScriptConsole con;
  con.Type("xy");
  EXPECT_EQ(con.KeysWaiting(), 0);  // steps are taken by polls
  // Queued behind "x" and "y", so Alt stays up until the third poll takes this step. That poll
  // returns no key.
  con.AltPress();
  EXPECT_EQ(con.ReadKeyNow(), "x");
  EXPECT_EQ(con.ReadKeyNow(), "y");
  EXPECT_FALSE(con.AltDown());
  EXPECT_EQ(con.ReadKeyNow(), "");
  EXPECT_TRUE(con.AltDown());
}

TEST(ScriptConsole, KeysOffTheQueueAreDropped) {
  ScriptConsole con;
  for (int s : {133, 134, 141, 145, 151, 155, 160, 163}) con.Ext(static_cast<std::uint8_t>(s));
  con.Key('z');
  // NextKey reads past any empty polls that the dropped keys leave before the "z".
  EXPECT_EQ(NextKey(con), "z");
}

TEST(ScriptConsole, VirtualClockAndTicks) {
  ScriptOptions o;
  o.startTime = 3600.0;
  ScriptConsole con(o);
  EXPECT_DOUBLE_EQ(con.TimeOfDay(), 3600.0);
  EXPECT_EQ(con.Ticks(), 65543u);  // floor(3600 * 1193182 / 65536) = 65543.4...
  // 100 empty polls of 10 ms make one second. With an empty script this is also the whole grace;
  // one more poll would throw.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(con.ReadKeyNow(), "");
  EXPECT_DOUBLE_EQ(con.TimeOfDay(), 3601.0);
  EXPECT_DOUBLE_EQ(con.Now(), 3601.0);
  EXPECT_EQ(con.Ticks(), 65561u);  // floor(3601 * 18.2065...) = 65561.6...
}

TEST(ScriptConsole, ClockWrapsAtMidnight) {
  ScriptOptions o;
  // Ten polls add 0.1 s: 86399.95 becomes 86400.05, which wraps to 0.05 s, and 0.05 * 18.2 is
  // still tick 0. The date makes day, month and year all carry at once.
  o.startTime = 86399.95;
  o.year = 2026;
  o.month = 12;
  o.day = 31;
  ScriptConsole con(o);
  EXPECT_EQ(con.Ticks(), 1573041u);  // floor(86399.95 * 18.2065...)
  for (int i = 0; i < 10; ++i) con.ReadKeyNow();
  // Compared with a tolerance, since adding up steps of 0.01 is not exact in binary.
  EXPECT_NEAR(con.TimeOfDay(), 0.05, 1e-9);
  EXPECT_EQ(con.Ticks(), 0u);
  int y = 0, m = 0, d = 0;
  con.Today(y, m, d);
  EXPECT_EQ(y, 2027);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);
}

TEST(ScriptConsole, PauseHoldsTheFollowingSteps) {
  ScriptConsole con;
  con.Key('a');
  con.Pause(100);
  con.Key('b');
  double t0 = con.Now();
  EXPECT_EQ(con.ReadKeyNow(), "a");
  int polls = 0;
  std::string k;
  while ((k = con.ReadKeyNow()).empty()) ++polls;
  EXPECT_EQ(k, "b");
  EXPECT_EQ(polls, 10);  // 10 empty polls of 10 ms
  // The two polls that returned keys took no virtual time; the whole 0.1 s comes from the empty
  // ones.
  EXPECT_NEAR(con.Now() - t0, 0.1, 1e-9);
}

TEST(ScriptConsole, WaitKeyFlushesThenWaits) {
  ScriptConsole con;
  con.Type("ab");
  EXPECT_EQ(con.ReadKeyNow(), "a");
  con.Pause(30);
  con.Ext(scan::F1);
  con.Key('q');
  // "b" was never taken (it is the next step): WaitKey takes it, as typed after.
  EXPECT_EQ(con.WaitKey(), 'b');
  // An extended key comes back as its negated scan code, here 59 for F1. The call first sits out
  // the 30 ms pause.
  EXPECT_EQ(con.WaitKey(), -59);
  EXPECT_EQ(con.WaitKey(), 'q');
}

TEST(ScriptConsole, WaitKeyDiscardsKeysTypedAhead) {
  ScriptConsole con;
  con.Type("ab");
  // A wait loop on KeysWaiting takes "a" onto the queue without reading it.
  int n = 0;
  // The bound of three ends the loop should KeysWaiting stop taking steps; the next check then
  // fails on n.
  for (int i = 0; i < 3 && n == 0; ++i) n = con.KeysWaiting();
  EXPECT_EQ(n, 1);
  // The flush drops "a", which was already on the queue, but not "b", which is still a step of the
  // script.
  EXPECT_EQ(con.WaitKey(), 'b');
}

TEST(ScriptConsole, ExhaustedAfterAGraceOfHundredPolls) {
  ScriptConsole con;
  con.Key('a');
  EXPECT_EQ(con.ReadKeyNow(), "a");
  // The grace lets code that polls a little after its last key come to its end; a loop that waits
  // for more input is stopped by the 101st poll.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(con.ReadKeyNow(), "") << i;
  EXPECT_THROW(con.ReadKeyNow(), ScriptExhausted);
  EXPECT_THROW(con.WaitKey(), ScriptExhausted);
}

TEST(ScriptConsole, WaitKeyThrowsWhenTheScriptRunsOut) {
  ScriptConsole con;
  // WaitKey has no grace: with no step left no key can come, so it throws instead of blocking.
  EXPECT_THROW(con.WaitKey(), ScriptExhausted);
}

TEST(ScriptConsole, HangOnTooManyCallsWithoutInput) {
  ScriptConsole con;
  // The loop has no exit of its own, so the exception is what ends it.
  EXPECT_THROW(
      {
        for (;;) con.Ticks();
      },
      ScriptHang);
  con.ReadKeyNow();  // input resets the count
  // A thousand drawing calls after an input call stay below the limit and must not throw.
  for (int i = 0; i < 1000; ++i) con.PrintAt("x", 1, 1, 7);
  // Drawing counts too: a loop that only draws hangs.
  EXPECT_THROW(
      {
        for (;;) con.PaintRect(1, 1, 1, 1, 7);
      },
      ScriptHang);
}

TEST(ScriptConsole, HangWhenVirtualTimePassesTheLimit) {
  ScriptConsole con;
  con.SetHangLimit(1.0);
  // The limit applies to elapsed time: 0.6 s after the first note passes, 1.2 s after the second
  // exceeds 1.0.
  con.Play({{440, 600}});
  EXPECT_THROW(con.Play({{440, 600}}), ScriptHang);
}

TEST(ScriptConsole, NotesAreRecordedAndTakeTime) {
  ScriptConsole con;
  double t0 = con.Now();
  con.Play({{659, 55}, {523, 55}});
  con.Play({{330, 109}, {0, 16}});
  ASSERT_EQ(con.Notes().size(), 4u);
  // The extra parentheses keep the macro from splitting the braces at the comma.
  EXPECT_EQ(con.Notes()[0], (Note{659, 55}));
  EXPECT_EQ(con.Notes()[3], (Note{0, 16}));
  // 55 + 55 + 109 + 16 = 235 ms: the rest, with frequency 0, is recorded and takes time like a
  // note.
  EXPECT_NEAR(con.Now() - t0, 0.235, 1e-9);
  con.ClearNotes();
  EXPECT_TRUE(con.Notes().empty());
}

TEST(ScriptConsole, DisplayFactsAndCommandLine) {
  ScriptOptions o;
  o.commandLine = "   /b extra";
  o.colour = false;
  o.mouse = false;
  ScriptConsole con(o);
  // Leading blanks are dropped and letters raised; the blank between the words stays.
  EXPECT_EQ(con.CommandLine(), "/B EXTRA");
  EXPECT_EQ(con.DisplayType(), 1);
  EXPECT_EQ(con.ScreenRows(), 25);
  EXPECT_EQ(con.SystemVersion(), 500);
  EXPECT_FALSE(con.MouseInit());
  ScriptConsole colour;
  EXPECT_EQ(colour.DisplayType(), 7);
  EXPECT_TRUE(colour.MouseInit());
  EXPECT_EQ(colour.CommandLine(), "");
}

TEST(ScriptConsole, MouseInDriverPixels) {
  ScriptConsole con;
  // Row and column count from 1 and a cell is 8 pixels wide and high, so row 5, column 10 reads as
  // x = 9 * 8 = 72, y = 4 * 8 = 32. Each mouse step is taken by one ReadKeyNow.
  con.MouseMove(5, 10);
  con.MousePress(1, 4);
  con.MouseMove(3, 6);  // a drag
  con.MouseRelease(4, 6);
  con.MousePress(7, 7, 2);
  int x, y, b, n;
  con.ReadKeyNow();
  con.MouseState(x, y, b);
  EXPECT_EQ(x, 72);
  EXPECT_EQ(y, 32);
  EXPECT_EQ(b, 0);
  con.ReadKeyNow();
  con.MouseState(x, y, b);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(x, 24);
  EXPECT_EQ(y, 0);
  con.ReadKeyNow();
  con.MouseState(x, y, b);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 16);
  con.ReadKeyNow();
  con.MouseState(x, y, b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(y, 24);
  // Reports where the button went down, row 1, column 4, and not where the mouse is now. Asking
  // also resets the count, so the second call finds no press.
  con.MousePresses(1, n, x, y, b);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(x, 24);
  EXPECT_EQ(y, 0);
  con.MousePresses(1, n, x, y, b);
  EXPECT_EQ(n, 0);
  con.ReadKeyNow();
  con.MousePresses(2, n, x, y, b);
  EXPECT_EQ(n, 1);
  // This b is the state of the buttons now: the right one is still held.
  EXPECT_EQ(b, 2);
  EXPECT_EQ(x, 48);
  EXPECT_EQ(y, 48);
}

TEST(ScriptConsole, MouseLimitAndSaveRestore) {
  ScriptConsole con;
  // Rows 2 to 5 and columns 10 to 20: a move to row 25, column 80 stops at row 5, column 20, hence
  // 19 * 8 and 4 * 8.
  con.MouseLimit(2, 10, 5, 20);
  con.MouseMove(25, 80);
  con.ReadKeyNow();
  int x, y, b;
  con.MouseState(x, y, b);
  EXPECT_EQ(x, 19 * 8);
  EXPECT_EQ(y, 4 * 8);
  con.MouseSaveState();
  con.MouseLimit(1, 1, 25, 80);
  con.MouseMove(25, 80);
  con.ReadKeyNow();
  con.MouseState(x, y, b);
  EXPECT_EQ(x, 79 * 8);
  // Brings the saved position back at once, without a poll.
  con.MouseRestoreState();
  con.MouseState(x, y, b);
  EXPECT_EQ(x, 19 * 8);
  EXPECT_EQ(y, 4 * 8);
}

TEST(ScriptConsole, NoMouseReportsZero) {
  ScriptOptions o;
  o.mouse = false;
  ScriptConsole con(o);
  con.MousePress(5, 5);
  con.ReadKeyNow();
  // Starting from 9 shows that the calls do write zeros, where variables left untouched would
  // fail.
  int x = 9, y = 9, b = 9, n = 9;
  con.MouseState(x, y, b);
  EXPECT_EQ(x + y + b, 0);
  con.MousePresses(1, n, x, y, b);
  EXPECT_EQ(n + x + y + b, 0);
}

TEST(ScriptConsole, WaitLoopOnTheRightButtonMovesTheScript) {
  ScriptConsole con;
  con.MousePress(3, 3, 2);
  con.Pause(50);
  con.MouseRelease(3, 3, 2);
  con.ReadKeyNow();
  int x, y, b, loops = 0;
  // The loop calls MouseState alone, so that call has to move the clock and take the release after
  // the 50 ms pause; otherwise the loop would not end.
  do {
    con.MouseState(x, y, b);
    ++loops;
  } while (b & 2);
  EXPECT_GT(loops, 3);
  EXPECT_LT(loops, 20);
}

TEST(ScriptConsole, WaitLoopOnKeysWaitingMovesTheScript) {
  ScriptConsole con;
  con.Pause(100);
  con.Key('k');
  int loops = 0;
  while (con.KeysWaiting() == 0) ++loops;
  EXPECT_GE(loops, 10);
  // KeysWaiting moved the key onto the queue without using it up, so it can still be read.
  EXPECT_EQ(con.ReadKeyNow(), "k");
}

// ---- Alt. The observation a widget makes: after each ReadKeyNow, AltDown().
struct Seen {
  std::string key;
  bool alt;
};

// AltDown is asked after the read and takes no step itself, so each entry pairs a key with the Alt
// state of the same poll. Polls past the end of the script must stay within the grace of 100.
std::vector<Seen> Observe(ScriptConsole& con, int polls) {
  std::vector<Seen> out;
  for (int i = 0; i < polls; ++i) {
    std::string k = con.ReadKeyNow();
    out.push_back({k, con.AltDown()});
  }
  return out;
}

TEST(ScriptConsole, TrueAltChordPressKeyHoldRelease) {
  ScriptConsole con;  // trueAlt by default
  con.AltChord('p');
  auto seen = Observe(con, 12);
  EXPECT_EQ(seen[0].key, "");
  EXPECT_TRUE(seen[0].alt);
  EXPECT_EQ(seen[1].key, Ext(scan::AltP));
  EXPECT_TRUE(seen[1].alt);
  EXPECT_EQ(seen[2].key, "");
  EXPECT_TRUE(seen[2].alt);  // still held after the key
  EXPECT_FALSE(seen[11].alt);
  // Key polls take no time, so the polls starting 0, 10 and so on to 50 ms after the key fall
  // within the hold, which makes six.
  int downAfterKey = 0;
  for (int i = 2; i < 12; ++i) downAfterKey += seen[i].alt;
  EXPECT_EQ(downAfterKey, 6);  // 55 ms of 10 ms polls
}

TEST(ScriptConsole, TrueAltPressAndReleaseAreSteps) {
  ScriptConsole con;
  con.AltPress();
  con.AltRelease();
  // Queuing the steps changes nothing yet; each takes effect in the poll that reaches it, and that
  // poll returns no key.
  EXPECT_FALSE(con.AltDown());
  EXPECT_EQ(con.ReadKeyNow(), "");
  EXPECT_TRUE(con.AltDown());
  EXPECT_EQ(con.ReadKeyNow(), "");
  EXPECT_FALSE(con.AltDown());
}

TEST(ScriptConsole, ChordOnlyAltChordIsEmulated) {
  ScriptOptions o;
  o.trueAlt = false;
  ScriptConsole con(o);
  con.AltPress();  // ignored: such a terminal cannot see it
  con.AltChord('v');
  con.Key('x');
  auto seen = Observe(con, 20);
  // The first poll takes the chord: Alt down, the key withheld.
  EXPECT_EQ(seen[0].key, "");
  EXPECT_TRUE(seen[0].alt);
  // -1 means not seen yet. releasedAt is the first poll with Alt up after the key came, so the
  // search for it starts once keyAt is set.
  int keyAt = -1, xAt = -1, releasedAt = -1;
  for (int i = 0; i < 20; ++i) {
    if (seen[i].key == Ext(scan::AltV)) keyAt = i;
    if (seen[i].key == "x") xAt = i;
    if (keyAt >= 0 && releasedAt < 0 && !seen[i].alt) releasedAt = i;
  }
  ASSERT_GT(keyAt, 2);
  EXPECT_TRUE(seen[keyAt].alt);
  EXPECT_TRUE(seen[keyAt + 1].alt);
  EXPECT_GT(releasedAt, keyAt + 1);
  // The release needs a poll without a key, and "x" has to wait for the next one: a bar like
  // MiniBar takes a key arriving with the release as a sign that Alt was not merely tapped.
  EXPECT_EQ(seen[releasedAt].key, "");
  EXPECT_EQ(xAt, releasedAt + 1);
  EXPECT_FALSE(seen[xAt].alt);
}

// F10 has to look exactly like an Alt tap: Alt down, then up, and no key of its own in any poll.
TEST(ScriptConsole, AltTapAndF10) {
  for (bool trueAlt : {true, false}) {
    for (bool f10 : {false, true}) {
      SCOPED_TRACE(std::string(trueAlt ? "true Alt" : "chord only") + (f10 ? ", F10" : ", tap"));
      ScriptOptions o;
      o.trueAlt = trueAlt;
      ScriptConsole con(o);
      if (f10) {
        con.Ext(scan::F10);
      } else {
        con.AltTap();
      }
      con.Ext(scan::Right);
      auto seen = Observe(con, 12);
      EXPECT_TRUE(seen[0].alt);
      EXPECT_EQ(seen[0].key, "");
      int released = -1;
      for (int i = 0; i < 12 && released < 0; ++i)
        if (!seen[i].alt) released = i;
      ASSERT_GT(released, 0);
      EXPECT_EQ(seen[released].key, "");
      for (int i = 0; i < released; ++i) EXPECT_EQ(seen[i].key, "");
      // If Right came together with the release, MiniBar would not open and the key would be lost
      // to it.
      EXPECT_EQ(seen[released + 1].key, Ext(scan::Right));
    }
  }
}

// The Alt logic of the menu bar's poll, without drawing:
// the console must make its edge cases come out in both Alt modes.
struct MiniBar {
  std::string hotKeys;  // scan codes of the titles' Alt hot keys
  // altHeld: Alt was seen down and no key has come since. altUsed: a key came during the hold, so
  // the release must not open the bar. barActive: a tap opened the bar, and Enter and Right now go
  // to it.
  bool altHeld = false, altUsed = false, barActive = false;
  int current = 0;

  // Returns the index of the chosen title or -1. The key goes both ways: it is cleared when the
  // bar uses it, may become Esc, and otherwise stays for the caller.
  int Poll(ScriptConsole& con, std::string& key) {
    int chosen = -1;
    if (key.size() == 2) {
      // The position in hotKeys is the title's index. The scan code is enough to choose; Alt need
      // not be seen down.
      auto p = hotKeys.find(key[1]);
      if (p != std::string::npos) chosen = static_cast<int>(p);
    }
    if (chosen == -1) {
      bool alt = con.AltDown();
      if (alt && !altHeld) {
        altHeld = true;
      } else if (alt && altHeld && !key.empty()) {
        // With Alt still down, the next poll sets altHeld again, so the release is noticed even
        // after a key. For Alt + X: held, used, held again, then the release finds altUsed and
        // gives Esc.
        altHeld = false;
        altUsed = true;
      } else if (!alt && altHeld) {
        altHeld = false;
        if (!key.empty() || barActive || con.KeysWaiting() > 0 || altUsed) {
          barActive = false;
          altUsed = false;
          // Esc is made up only when no real key is at hand or waiting, so it can't replace one.
          if (con.KeysWaiting() == 0 && key.empty()) key = "\x1b";
        } else {
          barActive = true;
          current = 0;
        }
      }
      if (chosen == -1 && barActive && !key.empty()) {
        if (key == "\r") {
          chosen = current;
          key.clear();
        } else if (key == Ext(scan::Right)) {
          current = (current + 1) % static_cast<int>(hotKeys.size());
          key.clear();
        } else {
          // Any other key closes the bar and is left in place for the caller.
          barActive = false;
        }
      }
    }
    if (chosen > -1) {
      barActive = false;
      altHeld = false;
    }
    return chosen;
  }
};

struct BarResult {
  int chosen = -1;
  std::string lastKey;  // the last non-empty key the bar handed back
};

BarResult RunBar(ScriptConsole& con) {
  MiniBar bar;
  // Titles 0, 1 and 2 answer to Alt with V, L and U.
  bar.hotKeys = std::string{char(scan::AltV), char(scan::AltL), char(scan::AltU)};
  BarResult r;
  // Running out of script is a normal end here and leaves chosen at -1. ScriptHang is not caught,
  // so a loop that gets stuck still fails the test.
  try {
    for (;;) {
      std::string key = con.ReadKeyNow();
      int c = bar.Poll(con, key);
      // Taken after Poll, which may have cleared the key or turned it into Esc.
      if (!key.empty()) r.lastKey = key;
      if (c > -1) {
        r.chosen = c;
        return r;
      }
    }
  } catch (const ScriptExhausted&) {
  }
  return r;
}

TEST(ScriptConsole, MenuBarEdgeCasesInBothAltModes) {
  for (bool trueAlt : {true, false}) {
    SCOPED_TRACE(trueAlt ? "true Alt" : "chord only");
    ScriptOptions o;
    o.trueAlt = trueAlt;
    {
      ScriptConsole con(o);
      con.AltChord('l');
      EXPECT_EQ(RunBar(con).chosen, 1);
    }
    {
      ScriptConsole con(o);  // Alt + X, no such hot key: Esc on release
      con.AltChord('x');
      BarResult r = RunBar(con);
      EXPECT_EQ(r.chosen, -1);
      EXPECT_EQ(r.lastKey, "\x1b");
    }
    {
      ScriptConsole con(o);  // tap, Right, Right, Enter: the third column
      // The tap opens the bar at title 0, two Rights lead to 2, and Enter chooses it. In the F10
      // case below one Right leads to 1.
      con.AltTap();
      con.Ext(scan::Right);
      con.Ext(scan::Right);
      con.Key('\r');
      EXPECT_EQ(RunBar(con).chosen, 2);
    }
    {
      ScriptConsole con(o);  // the same with F10
      con.Ext(scan::F10);
      con.Ext(scan::Right);
      con.Key('\r');
      EXPECT_EQ(RunBar(con).chosen, 1);
    }
  }
}

}  // namespace
}  // namespace hydrel
