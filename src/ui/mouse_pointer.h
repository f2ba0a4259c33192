// The pointer as a mouse driver keeps it, shared by the consoles: a position
// in driver pixels (8 per column and per row) held inside a limit rectangle
// in cells. MouseSaveState keeps a copy of it whole and MouseRestoreState
// puts that copy back.
#pragma once

#include <algorithm>

#include "ui/console.h"

namespace hydrel {

struct MousePointer {
  int x = 0, y = 0;  // driver pixels
  int top = 1, left = 1, bottom = kScreenRows, right = kScreenCols;  // limits, cells

  // Moves to a cell (1-based), then into the limits.
  void MoveToCell(int row, int col) {
    x = (col - 1) * 8;
    y = (row - 1) * 8;
    Clamp();
  }

  // New limits, corners in either order, kept on the screen; the pointer
  // moves inside them.
  void Limit(int rowA, int colA, int rowB, int colB) {
    top = std::clamp(std::min(rowA, rowB), 1, kScreenRows);
    bottom = std::clamp(std::max(rowA, rowB), 1, kScreenRows);
    left = std::clamp(std::min(colA, colB), 1, kScreenCols);
    right = std::clamp(std::max(colA, colB), 1, kScreenCols);
    Clamp();
  }

  void Clamp() {
    x = std::clamp(x, (left - 1) * 8, (right - 1) * 8);
    y = std::clamp(y, (top - 1) * 8, (bottom - 1) * 8);
  }
};

}  // namespace hydrel
