// Display masks as the sheet, the constants window and the command line lay
// numbers into them: where the digits go, the empty field, and the overflow
// form of a number too wide for its mask.
#pragma once

#include <string>
#include <string_view>

namespace hydrel {

// Where the digits of a display mask go ("#" digit position, at most one ".").
struct MaskLayout {
  int length = 0;             // characters in the mask
  int pointIndex = -1;        // 0-based index of "." in the mask, -1 when it has none
  int integerPositions = 0;   // characters before the ".", or the whole mask
  int fractionPositions = 0;  // characters after the ".", or 0

  bool HasPoint() const { return pointIndex >= 0; }
  static MaskLayout Of(std::string_view mask);
};

// The mask with every "#" replaced by a blank, so that only the point shows.
std::string BlankTemplate(std::string_view mask);

// True for a number the formatter could not fit into its mask: it comes back
// marked "%" in its first position.
inline bool Overflowed(std::string_view formatted) {
  return !formatted.empty() && formatted.front() == '%';
}

}  // namespace hydrel
