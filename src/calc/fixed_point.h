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

// One run of IterateUntilRepeat taken a round at a time, so that the runs of
// several lines can take turns in one thread: while Running(), compute
// next(Value()) and hand it to Advance. A run may be started again; its
// history is then emptied first.
class RepeatRun {
 public:
  void Start(double start, int limit) {
    stored_ = 0;
    if (!longRun_.empty()) longRun_.clear();
    result_ = FixedPointResult{};
    value_ = start;
    limit_ = limit;
    running_ = Record();
  }
  bool Running() const { return running_; }
  // The value the next round starts from.
  double Value() const { return value_; }
  void Advance(double next) {
    value_ = next;
    ++result_.rounds;
    if (!std::isfinite(value_)) {
      result_.converged = false;
      running_ = false;
    } else if (Seen(value_)) {
      running_ = false;
    } else {
      running_ = Record();
    }
  }
  FixedPointResult Result() const {
    FixedPointResult r = result_;
    r.value = value_;
    return r;
  }

 private:
  // The head of a round: ends the run at its bound, else keeps the value it
  // starts from in the history.
  bool Record() {
    if (result_.rounds == limit_) {
      result_.converged = false;
      return false;
    }
    if (stored_ < kShortRunValues) {
      shortRun_[stored_++] = value_;
    } else {
      if (longRun_.empty()) longRun_.insert(shortRun_.begin(), shortRun_.end());
      longRun_.insert(value_);
    }
    return true;
  }
  bool Seen(double v) const {
    return longRun_.empty() ? std::find(shortRun_.begin(), shortRun_.begin() + stored_, v) !=
                                  shortRun_.begin() + stored_
                            : longRun_.contains(v);
  }

  std::array<double, kShortRunValues> shortRun_{};
  int stored_ = 0;
  std::unordered_set<double> longRun_;  // every value once the run outgrows shortRun_
  FixedPointResult result_;
  double value_ = 0;
  int limit_ = 0;
  bool running_ = false;
};

// value = next(value) from start on, until the new value equals start or any
// value computed before it, until a value is not finite, or for at most
// limit rounds. The round that repeats a value is the last one, so the
// result is the first return to an earlier value, whatever the cycle length.
template <typename Next>
FixedPointResult IterateUntilRepeat(double start, int limit, Next next) {
  RepeatRun run;
  run.Start(start, limit);
  while (run.Running()) run.Advance(next(run.Value()));
  return run.Result();
}

}  // namespace hydrel
