// The main menu bar, its dispatch and the sheet loop.
#pragma once

namespace hydrel {

struct Program;

// Returns when the user picks "Exit to DOS".
void MainMenu(Program& p);

}  // namespace hydrel
