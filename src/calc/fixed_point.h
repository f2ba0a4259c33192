// Fixed-point loops that stop when a value repeats exactly. Such a loop may
// settle into a cycle of two or three neighbouring doubles instead of one
// value; a return to any of the last few values counts as convergence, and a
// round bound ends a loop that never repeats.
#pragma once

#include <array>
#include <cmath>

namespace hydrel {

// How many of the latest values a new value is compared with.
inline constexpr int kCycleWindow = 4;

struct FixedPointResult {
  double value = 0;       // the last value computed
  int rounds = 0;         // rounds run
  bool converged = true;  // false: the bound was hit or a value was not finite
};

// value = next(value) from start on, until the new value equals one of the
// last kCycleWindow values (the one before it first of all), until a value is
// not finite, or for at most limit rounds.
template <typename Next>
FixedPointResult IterateUntilRepeat(double start, int limit, Next next) {
  std::array<double, kCycleWindow> recent{};
  int stored = 0, slot = 0;
  FixedPointResult r;
  double value = start;
  for (;;) {
    if (r.rounds == limit) {
      r.converged = false;
      break;
    }
    recent[slot] = value;
    slot = (slot + 1) % kCycleWindow;
    if (stored < kCycleWindow) ++stored;
    value = next(value);
    ++r.rounds;
    if (!std::isfinite(value)) {
      r.converged = false;
      break;
    }
    bool repeated = false;
    for (int k = 0; k < stored; ++k) repeated = repeated || recent[k] == value;
    if (repeated) break;
  }
  r.value = value;
  return r;
}

}  // namespace hydrel
