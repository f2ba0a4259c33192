// Stepped loops of many lines run in turns in one thread. Each round of a
// loop waits for the one before it, but the rounds of different lines do not
// depend on each other, so with a few lines in flight the processor works on
// one line's round while another's is still under way. The results are those
// of running each line alone: every line runs the same steps in the same
// order, only interleaved with other lines.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

namespace hydrel {

// Runs lines 0 .. n-1 through `Lanes` lanes of state `Lane`:
//   begin(lane, i) sets line i up and is true when it needs rounds;
//   step(lane) runs one round and is true while more are needed;
//   end(lane, i) takes line i's result out of the lane.
// A lane whose line is done takes the next line at once, so lines of very
// different lengths keep every lane busy.
template <int Lanes, typename Lane, typename Begin, typename Step, typename End>
void RunSideBySide(std::size_t n, Begin begin, Step step, End end) {
  constexpr std::size_t kIdle = std::numeric_limits<std::size_t>::max();
  std::array<Lane, Lanes> lanes;
  std::array<std::size_t, Lanes> line;
  std::size_t next = 0;
  // Gives lane k the next line that needs rounds (lines that need none are
  // finished on the way); kIdle when there is none left.
  auto take = [&](int k) {
    while (next < n) {
      const std::size_t i = next++;
      if (begin(lanes[k], i)) return i;
      end(lanes[k], i);
    }
    return kIdle;
  };
  int busy = 0;
  for (int k = 0; k < Lanes; ++k) {
    line[k] = take(k);
    if (line[k] != kIdle) ++busy;
  }
  while (busy > 0) {
    for (int k = 0; k < Lanes; ++k) {
      if (line[k] == kIdle || step(lanes[k])) continue;
      end(lanes[k], line[k]);
      line[k] = take(k);
      if (line[k] == kIdle) --busy;
    }
  }
}

}  // namespace hydrel
