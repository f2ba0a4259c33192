#include "sheet/sheet_state.h"

namespace hydrel {

// The value fields start six columns after the line labels; a result
// field runs from there to column 74 (columns 1 to 80).
SheetState::SheetState() {
  LineWidth = BuildQuantityCatalogue(catalogue, UnitSystem);
  ValueColumn = LineWidth + 6;
  ValueWidth = 69 - LineWidth;
  InitConstants(constants);
}

}  // namespace hydrel
