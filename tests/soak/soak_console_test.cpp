// The soak console's own checks: a soak run proves nothing if they miss.
#include <gtest/gtest.h>

#include <string>

#include "soak/soak_console.h"

namespace hydrel::soak {
namespace {

TEST(SoakConsole, SpellsNonFiniteFindsTheWordsOfNonFiniteNumbersOnly) {
  const struct {
    const char* text;
    bool spells;
  } cases[] = {
      {"nan", true},        {"  -nan  ", true},   {"inf", true},         {"-INF", true},
      {"1.#INF", true},     {"Infinity", true},   {"  NaN%", true},      {"", false},
      {"[F1] = Help/Info.", false},               {"Finance", false},    {"banana", false},
      {"inflow", false},    {"  12.50  ", false}, {"Outside Range", false},
  };
  // A match needs a whole run of letters: "inflow" is compared entire, and the "nan" in "banana"
  // is skipped because a letter precedes it.
  for (const auto& c : cases) EXPECT_EQ(SpellsNonFinite(c.text), c.spells) << c.text;
}

TEST(SoakConsole, RecordsTextOutsideTheScreenAndNonFiniteNumbers) {
  SoakConsole con({}, [](SoakConsole&) {});
  // Six characters from column 75 end at 75 + 6 - 1 = 80, the last column allowed.
  con.PrintAt("inside", 25, 75, 7);
  EXPECT_TRUE(con.Faults().empty());
  con.PrintAt("x", 26, 1, 7);
  // Three characters from column 79 end at 81, one past the edge.
  con.PrintAt("abc", 1, 79, 7);
  con.PrintAt("y", 3, 0, 7);
  // Bottom and right are both out of range, yet a rectangle adds a single fault.
  con.PaintRect(24, 70, 26, 82, 8);
  con.PrintAt(" -nan", 5, 50, 7);
  ASSERT_EQ(con.Faults().size(), 5u);
  EXPECT_NE(con.Faults()[4].find("non-finite"), std::string::npos);
  // A non-finite number restored onto the screen is found by the screen check.
  SoakConsole other({}, [](SoakConsole&) {});
  // The rectangle check looks at edges, not cells, so only CheckScreen can report this.
  other.RestoreRect(1, 1, 1, 3, {'i', 'n', 'f'});
  other.CheckScreen();
  EXPECT_EQ(other.Faults().size(), 1u);
}

TEST(SoakConsole, RefillsOnlyWhenTheProgramHasCaughtUpAndUntilTheBudgetIsSpent) {
  int refills = 0;
  SoakConsole con({}, [&refills](SoakConsole& c) {
    // Key does not count itself; without CountEvents the budget would never be spent and the loop
    // would not end.
    ++refills;
    c.Key('k');
    c.CountEvents(1);
  });
  con.SetBudget(3);
  int keys = 0;
  EXPECT_THROW(
      {
        for (;;) {
          if (con.ReadKeyNow() == "k") ++keys;
        }
      },
      ScriptExhausted);
  EXPECT_EQ(refills, 3);
  EXPECT_EQ(keys, 3);
}

}  // namespace
}  // namespace hydrel::soak
