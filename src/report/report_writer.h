// The report writer: one block of the sheet on the screen appended to the
// printer or the report file.
#pragma once

#include <string>
#include <vector>

namespace hydrel {

struct Program;

void PrintReport(Program& p);   // "Go           "
void NewPage(Program& p);       // "Page         "
bool CheckPrinterReady(Program& p);

// The printer device (HYDREL_PRINTER, default /dev/lp0).
std::string PrinterDevice();

}  // namespace hydrel
