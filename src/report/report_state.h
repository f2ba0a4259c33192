// What the report subsystem keeps for the whole run.
#pragma once

#include <array>
#include <string>

namespace hydrel {

struct ReportState {
  std::string Destination;  // ReportDestination: "PRN", "NAME.prn" or "" at start
  int PageLines = 0;        // lines used on the current printer page
  // How long the printer may take no byte before a report to it is given
  // up (milliseconds).
  int PrinterStallLimitMs = 10000;
  // ReportHeader [row 0..3][column 0..2]: column 1 labels, column 2 values.
  std::array<std::array<std::string, 3>, 4> Header;
};

}  // namespace hydrel
