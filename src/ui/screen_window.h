// Up to ten numbered rectangular windows that save and restore the screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/console.h"

namespace hydrel {

class ScreenWindows {
 public:
  // Window actions; any other action restores the saved cells without closing.
  static constexpr int kOpen = 1;
  static constexpr int kClose = 0;

  explicit ScreenWindows(Console& console) : con_(console) {}
  // number 1..10 (0: the window given by the open count); action kOpen,
  // kClose, or other: restore without closing. Closing with all-zero
  // coordinates uses the rectangle stored at opening.
  void Window(int number, int action, int top, int left, int bottom, int right, int attr);
  int OpenCount() const { return openCount_; }

 private:
  Console& con_;
  int openCount_ = 0;
  std::array<std::array<int, 5>, 11> rect_{};
  std::array<std::vector<std::uint16_t>, 11> saved_;
};

}  // namespace hydrel
