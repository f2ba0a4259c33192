// The screen frame: hint line (row 24), status line and clock (row 25).
#pragma once

#include <string>

#include "ui/console.h"

namespace hydrel {

class ScreenFrame {
 public:
  // reportDestination is shown by status field 5; it must outlive the frame.
  ScreenFrame(Console& console, const std::string& reportDestination)
      : con_(console), destination_(reportDestination) {}

  void ShowHint(int n);    // 1..6, rewrites row 24
  void ShowStatus(int n);  // 1..6, rewrites one field of row 25
  // Redraws the clock (row 25, columns 70..80) when more than a second has
  // passed since stamp, or when the time of day has wrapped past midnight.
  void UpdateClock(float& stamp);

  static const char* HintText(int n);

 private:
  Console& con_;
  const std::string& destination_;
};

}  // namespace hydrel
