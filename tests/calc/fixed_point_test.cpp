#include "calc/fixed_point.h"

#include <gtest/gtest.h>

#include <limits>

namespace hydrel {
namespace {

TEST(IterateUntilRepeat, StopsWhereTwoSuccessiveValuesAreEqual) {
  // x/2 + 1 reaches 2 exactly; the round that repeats it is the last.
  const FixedPointResult r = IterateUntilRepeat(0, 1000, [](double x) { return x / 2 + 1; });
  EXPECT_TRUE(r.converged);
  EXPECT_EQ(r.value, 2);
  int rounds = 0;
  for (double x = 0, previous = -1; x != previous; ++rounds) {
    previous = x;
    x = x / 2 + 1;
  }
  EXPECT_EQ(r.rounds, rounds);
}

TEST(IterateUntilRepeat, CyclesOfNeighbouringValuesEnd) {
  const double a = 0.4325, b = std::nextafter(a, 1.0), c = std::nextafter(b, 1.0);
  // Two values taking turns: stops when the first comes back, on its last value.
  const FixedPointResult two = IterateUntilRepeat(a, 1000, [&](double x) { return x == a ? b : a; });
  EXPECT_TRUE(two.converged);
  EXPECT_EQ(two.rounds, 2);
  EXPECT_EQ(two.value, a);
  const FixedPointResult three =
      IterateUntilRepeat(a, 1000, [&](double x) { return x == a ? b : x == b ? c : a; });
  EXPECT_TRUE(three.converged);
  EXPECT_EQ(three.rounds, 3);
}

// A cycle of any length ends on the first return to a value of the run, both
// while the run is short and after it has outgrown its stack history.
TEST(IterateUntilRepeat, LongCyclesEndOnTheFirstReturn) {
  struct Case {
    int lead;    // values before the cycle starts
    int length;  // values in the cycle
  };
  for (const Case c : {Case{0, 5}, Case{3, 5}, Case{2, 31}, Case{10, 40}, Case{700, 2500}}) {
    const FixedPointResult r = IterateUntilRepeat(0, 10000, [&](double x) {
      const int n = static_cast<int>(x) + 1;
      return static_cast<double>(n < c.lead + c.length ? n : c.lead);
    });
    EXPECT_TRUE(r.converged) << c.lead << " " << c.length;
    EXPECT_EQ(r.rounds, c.lead + c.length) << c.lead << " " << c.length;
    EXPECT_EQ(r.value, c.lead) << c.lead << " " << c.length;
  }
  // A cycle that does not fit in the bound is not convergence.
  const FixedPointResult cut =
      IterateUntilRepeat(0, 100, [](double x) { return x < 200 ? x + 1 : 0.0; });
  EXPECT_FALSE(cut.converged);
  EXPECT_EQ(cut.rounds, 100);
}

TEST(IterateUntilRepeat, BoundAndNonFiniteValuesAreNotConvergence) {
  const FixedPointResult endless = IterateUntilRepeat(0, 500, [](double x) { return x + 1; });
  EXPECT_FALSE(endless.converged);
  EXPECT_EQ(endless.rounds, 500);
  const FixedPointResult nan = IterateUntilRepeat(
      1, 500, [](double) { return std::numeric_limits<double>::quiet_NaN(); });
  EXPECT_FALSE(nan.converged);
  EXPECT_EQ(nan.rounds, 1);
}

}  // namespace
}  // namespace hydrel
