// The program state: every table and variable that lives for the whole run,
// owned by one object created at start-up and passed by reference. A test
// builds a fresh one in one line: `Program p(console);`.
#pragma once

#include <string>

#include "entry/sheet_desk.h"
#include "report/report_desk.h"
#include "report/report_state.h"
#include "sheet/sheet_state.h"
#include "ui/colour_scheme.h"
#include "ui/console.h"
#include "ui/frame.h"
#include "ui/list_menu.h"
#include "ui/menu_bar.h"
#include "ui/message_box.h"
#include "ui/screen_window.h"

namespace hydrel {

struct Program : SheetState {
  // The sheet state builds the catalogue and the constants; the colour
  // scheme follows from the console's display type and command line.
  explicit Program(Console& console)
      : con(console),
        scheme(MakeColourScheme(console)),
        frame(console, report.Destination),
        menuBar(console),
        listMenu(console),
        messageBox(console),
        windows(console) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Each screen below the program takes only the part of the state it uses;
  // the program hands it over where the screen is called.
  operator SheetDesk() {
    return {con,        frame,       sheet,      catalogue, constants,
            UnitSystem, ValueColumn, ValueWidth, listMenu,  scheme};
  }
  operator ReportDesk() { return {con, frame, report, sheet, constants, UnitSystem}; }
  operator DialogDesk() { return {con, frame, windows, listMenu, scheme, report}; }

  Console& con;
  ColourScheme scheme;
  ReportState report;
  ScreenFrame frame;
  MenuBar menuBar;
  ListMenu listMenu;
  MessageBox messageBox;
  ScreenWindows windows;

  std::string VersionText = "11 January 1992";
  std::string ProgramName = "Hydrel";
  std::string TitleText = " Hydrel ";
};

}  // namespace hydrel
