// A one-line message in a three-row frame in the middle of the screen.
#pragma once

#include <string>

#include "ui/console.h"

namespace hydrel {

inline constexpr int kMessageError = 2;   // bright white on red
inline constexpr int kMessageNotice = 1;  // black on cyan

// With wait, throws away keys typed before, waits for a key and restores the
// screen. The cursor ends where it was, hidden.
void ShowMessageLine(Console& console, const std::string& text, int kind, bool wait);

}  // namespace hydrel
