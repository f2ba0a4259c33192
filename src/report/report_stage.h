// What the report screens work on for the whole run: the sheet state, the
// report state, the colours, the frame, the list widget and the windows the
// dialogs save the screen under, all on one console. The program is built on
// it; a report test builds one on its own.
#pragma once

#include "report/report_desk.h"
#include "report/report_state.h"
#include "sheet/sheet_state.h"
#include "ui/colour_scheme.h"
#include "ui/console.h"
#include "ui/frame.h"
#include "ui/list_menu.h"
#include "ui/screen_window.h"

namespace hydrel {

struct ReportStage : SheetState {
  // The colour scheme follows from the console's display type and command
  // line; the frame shows the report's destination.
  explicit ReportStage(Console& console)
      : con(console),
        scheme(MakeColourScheme(console)),
        frame(console, report.Destination),
        listMenu(console),
        windows(console) {}
  ReportStage(const ReportStage&) = delete;
  ReportStage& operator=(const ReportStage&) = delete;

  // The report screens take only the part they use.
  operator ReportDesk() { return {con, frame, report, sheet, constants, UnitSystem}; }
  operator DialogDesk() { return {con, frame, windows, listMenu, scheme, report}; }

  Console& con;
  ColourScheme scheme;
  ReportState report;
  ScreenFrame frame;
  ListMenu listMenu;
  ScreenWindows windows;
};

}  // namespace hydrel
