// The "Change Constants" window and the sheet's "Toggle Units".
#pragma once

namespace hydrel {

struct Program;

// Returns on Esc with p.sheet.LastKey holding Esc.
void ChangeConstants(Program& p);
// Converts every input line of the open sheet to the other unit system.
void ToggleUnits(Program& p);

}  // namespace hydrel
