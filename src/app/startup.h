// Start-up and shutdown around the main menu.
#pragma once

namespace hydrel {

class Console;

// Runs the interactive program on a console; returns the exit code.
int RunInteractive(Console& console);

}  // namespace hydrel
