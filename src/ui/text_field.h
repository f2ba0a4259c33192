// A one-line text editor of fixed width at the cursor.
#pragma once

#include <string>

#include "ui/console.h"
#include "ui/frame.h"

namespace hydrel {

inline constexpr int kFieldNext = 0;
inline constexpr int kFieldPrevious = 1;
inline constexpr int kFieldCancel = 2;

// The rejection sound of a refused character.
void PlayRejection(Console& console);

void EditField(Console& console, ScreenFrame& frame, std::string& text, int maxLength,
               bool digitsOnly, bool upperCase, int& exitCode, int attr);

}  // namespace hydrel
