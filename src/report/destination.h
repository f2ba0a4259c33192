// The "Destination  " dialog: printer or a ".prn" file.
#pragma once

#include <string>

namespace hydrel {

struct Program;

void ChooseDestination(Program& p, int row, int col);
// -1 valid, 0 not.
int ValidFileName(const std::string& name);

}  // namespace hydrel
