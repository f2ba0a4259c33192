// Fixed-point loops that stop when a value repeats exactly. Such a loop may
// settle into a cycle of neighbouring doubles instead of one value; a return
// to any earlier value of the run counts as convergence (the loop can only
// go round that cycle from then on), and a round bound ends a loop that never
// repeats.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

namespace hydrel {

// Runs this long keep their history on the stack and search it one by one;
// only a longer run moves it into a hash set.
inline constexpr int kShortRunValues = 32;

struct FixedPointResult {
  double value = 0;       // the last value computed
  int rounds = 0;         // rounds run
  bool converged = true;  // false: the bound was hit or a value was not finite
};

// value = next(value) from start on, until the new value equals start or any
// value computed before it, until a value is not finite, or for at most
// limit rounds. The round that repeats a value is the last one, so the
// result is the first return to an earlier value, whatever the cycle length.
template <typename Next>
FixedPointResult IterateUntilRepeat(double start, int limit, Next next) {
  std::array<double, kShortRunValues> shortRun{};
  int stored = 0;
  std::unordered_set<double> longRun;  // every value once the run outgrows shortRun
  FixedPointResult r;
  double value = start;
  for (;;) {
    if (r.rounds == limit) {
      r.converged = false;
      break;
    }
    if (stored < kShortRunValues) {
      shortRun[stored++] = value;
    } else {
      if (longRun.empty()) longRun.insert(shortRun.begin(), shortRun.end());
      longRun.insert(value);
    }
    value = next(value);
    ++r.rounds;
    if (!std::isfinite(value)) {
      r.converged = false;
      break;
    }
    const bool repeated = longRun.empty()
                              ? std::find(shortRun.begin(), shortRun.begin() + stored, value) !=
                                    shortRun.begin() + stored
                              : longRun.contains(value);
    if (repeated) break;
  }
  r.value = value;
  return r;
}

}  // namespace hydrel
