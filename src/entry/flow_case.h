// The flow-case driver: lays out a case's sheet, runs the edit-and-calculate
// loop and publishes the results in the current unit system.
#pragma once

#include <string>

#include "calc/flow_case_id.h"

namespace hydrel {

struct Program;

void DrawDoubleBox(Program& p, int leftColumn, int rightColumn, int topRow, int bottomRow);
void DrawSheetFrame(Program& p, const std::string& title);
void AddSheetLine(Program& p, int& row, int quantity, int firstRow);
void PublishResults(Program& p);
// Runs the case until the user leaves its sheet (LeaveSheet = -1);
// keyBuffer is emptied.
void RunFlowCase(Program& p, FlowCaseId id, std::string& keyBuffer);

}  // namespace hydrel
