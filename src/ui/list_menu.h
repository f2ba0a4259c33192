// A framed vertical list that pops up at the cursor, modal or polled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/colour_scheme.h"
#include "ui/console.h"

namespace hydrel {

// ListAction codes.
inline constexpr int kListModal = 0;
inline constexpr int kListOpen = 1;
inline constexpr int kListRedraw = 2;
inline constexpr int kListPoll = 3;
inline constexpr int kListFinished = 4;
inline constexpr int kListClose = 5;

class ListMenu {
 public:
  explicit ListMenu(Console& console);
  ~ListMenu();
  // items from index 1 ("-" entries become separators); lastKey is "\r" for a
  // choice, "\x1b" for Esc.
  void Run(std::vector<std::string>& items, int& choice, int itemWidth, int& maxRow,
           std::string& lastKey, int& listAction, const ColourScheme& scheme);
  bool IsOpen() const;

 private:
  struct State;
  Console& con_;
  State* s_;
};

}  // namespace hydrel
