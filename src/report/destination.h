// The "Destination  " dialog: printer or a ".prn" file.
#pragma once

#include <string>

#include "report/report_desk.h"

namespace hydrel {

void ChooseDestination(const DialogDesk& p, int row, int col);
// Whether name may be used as a report file's name.
bool ValidFileName(const std::string& name);

}  // namespace hydrel
