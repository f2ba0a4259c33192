// The pull-down menu bar on screen row 1, driven by Alt + hot key, an Alt tap
// (or F10) with arrows and letters, and the mouse. The caller owns the loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/console.h"

namespace hydrel {

// Two parallel tables [row 0..R][column 0..C]. Row 0 holds the bar titles,
// rows 1.. the choices of each column down to the first empty text; "-" is a
// separator. Status: high byte the 0-based hot-key offset; low byte the extra
// gap before a title (row 0) or non-zero for a disabled choice.
struct MenuTable {
  MenuTable() = default;
  MenuTable(int rows, int columns)
      : Text(rows + 1, std::vector<std::string>(columns + 1)),
        Status(rows + 1, std::vector<std::uint16_t>(columns + 1, 0)) {}
  std::vector<std::vector<std::string>> Text;
  std::vector<std::vector<std::uint16_t>> Status;
  int LastRow() const { return static_cast<int>(Text.size()) - 1; }
  int LastColumn() const { return Text.empty() ? -1 : static_cast<int>(Text[0].size()) - 1; }
};

// RunPullDown actions.
inline constexpr int kPullDownOpen = 1;
inline constexpr int kPullDownPolling = 3;
inline constexpr int kPullDownFinished = 4;
inline constexpr int kPullDownClose = 5;

class MenuBar {
 public:
  explicit MenuBar(Console& console);
  ~MenuBar();
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  void DrawMenuBar(const MenuTable& menu);
  // The column chosen with this key (or the mouse, or the Alt navigation), or
  // -1. May empty key, or set it to Esc when an Alt tap is cancelled.
  int PollMenuBar(std::string& key, const MenuTable& menu);
  void RunPullDown(const MenuTable& menu, int& column, int& row, std::string& key, int& action);

  /// The bar is in keyboard navigation mode (after a clean tap of Alt or F10).
  bool BarActive() const;
  /// A pull-down choice was made by letter while Alt was held; PollMenuBar
  /// ignores Alt until it has been released.
  bool AltWatch() const;
  /// One character per bar column: the scan code of its Alt hot key, or 0.
  const std::string& BarHotKeys() const;

 private:
  struct State;
  Console& con_;
  State* s_;
};

}  // namespace hydrel
