/*
 * Splits a display mask at its first point into integer and fraction positions, and makes the
 * empty field in which the digit positions are blank.
 */
#include "sheet/mask_layout.h"

#include <algorithm>

namespace hydrel {

MaskLayout MaskLayout::Of(std::string_view mask) {
  MaskLayout layout;
  layout.length = static_cast<int>(mask.size());
  const std::size_t dot = mask.find('.');
  if (dot == std::string_view::npos) {
    layout.integerPositions = layout.length;
  } else {
    layout.pointIndex = static_cast<int>(dot);
    layout.integerPositions = static_cast<int>(dot);
    // "#.##" has length 4 and its point at 1, which leaves 4 - 1 - 1 = 2.
    layout.fractionPositions = layout.length - layout.pointIndex - 1;
  }
  return layout;
}

std::string BlankTemplate(std::string_view mask) {
  std::string blank(mask);
  std::replace(blank.begin(), blank.end(), '#', ' ');
  return blank;
}

}  // namespace hydrel
