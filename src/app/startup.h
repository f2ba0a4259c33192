// Start-up and shutdown around the main menu.
#pragma once

namespace hydrel {

class Console;

// Runs the interactive program on a console; returns the exit code.
int RunInteractive(Console& console);

// The text colour in effect (foreground 0..31, 16..31 blinking; background
// 0..7), found by writing a blank at row 1, column 1 and reading its
// attribute back; that cell and the cursor are left as they were.
void QueryColours(Console& console, int& foreground, int& background);

}  // namespace hydrel
