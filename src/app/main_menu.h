// The main menu bar, its dispatch and the sheet loop.
#pragma once

namespace hydrel {

struct Program;

// Returns when the user picks "Exit to DOS".
void MainMenu(Program& p);

// Empties the entry and result texts and the line texts of the current unit
// system and puts the cursor out of every sheet, so that a flow case chosen
// from the main menu starts on an empty sheet, on its first line.
void ResetSheet(Program& p);

}  // namespace hydrel
