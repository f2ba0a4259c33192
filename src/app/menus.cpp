// The menu texts keep their trailing blanks: the bar spaces its titles by
// their lengths, and the sheet loop places the destination list by the length
// of "Destination  ".
#include "app/menus.h"

#include <cstdint>

namespace hydrel {

namespace {

// A status word with the hot key at a 0-based offset into the choice's text.
constexpr std::uint16_t HotKeyAt(int offset) { return static_cast<std::uint16_t>(offset << 8); }

void FillMainMenu(MenuTable& m) {
  m = MenuTable(4, 5);
  auto set = [&m](int column, std::vector<std::string> texts) {
    for (std::size_t row = 0; row < texts.size(); ++row) m.Text[row][column] = texts[row];
  };
  set(main_menu::Constants, {"Constants  ", "Change Constants "});
  set(main_menu::Units, {"Units  ", "Imperial", "Metric"});
  set(main_menu::Vapour, {"Vapour  ", "Non Compressible - density known", "-",
                          "Isothermal - Upstream pressure known",
                          "Isothermal - Downstream pressure known"});
  set(main_menu::Liquid, {"Liquid  ", "Fanning Method"});
  set(main_menu::MultiPhase, {"Multi Phase  ", "Liquid / Vapour", "Liquid / Solid"});
  set(main_menu::Exit, {"Exit", "Don't Exit", "Exit to DOS"});

  // "U" of Upstream and "D" of Downstream; "a" of Vapour and "o" of Solid,
  // so that no two choices of a pull-down share a hot key.
  m.Status[3][main_menu::Vapour] = HotKeyAt(13);
  m.Status[4][main_menu::Vapour] = HotKeyAt(13);
  m.Status[1][main_menu::MultiPhase] = HotKeyAt(10);
  m.Status[2][main_menu::MultiPhase] = HotKeyAt(10);
}

void FillSheetMenu(MenuTable& m) {
  m = MenuTable(5, 3);
  auto set = [&m](int column, std::vector<std::string> texts) {
    for (std::size_t row = 0; row < texts.size(); ++row) m.Text[row][column] = texts[row];
  };
  set(sheet_menu::Constants, {"Constants  ", "Change Constants "});
  set(sheet_menu::Units, {"Units  ", "Toggle Units"});
  set(sheet_menu::Print,
      {"Print", "Destination  ", "Change Header", "Page         ", "Go           "});
  set(sheet_menu::Quit, {"Quit", "Return to Data Input", "Quit to Main Menu"});
}

// Every flow case's help ends with the sheet's two standard-pipe keys.
constexpr const char* kSheetPipeKeys =
    " On the sheet, [F2] on Pipe Diameter lists the standard pipes and [F3] sizes the line.";

void FillMethodHelp(HelpTable& help, const MenuTable& menu) {
  help.assign(menu.Text.size(), std::vector<std::string>(menu.Text[0].size()));
  help[1][main_menu::Vapour] =
      " This method uses the Colebrook - White equation to determine "
      "the friction factor. Note that the vapour is considered to be "
      "non-compressible and there will therefore be inaccuracies if "
      "there are significant pressure drops." +
      std::string(kSheetPipeKeys);
  const std::string isothermal =
      " This method is very similar to that described in - New method speeds "
      "pressure relief manifold design - "
      "H. Y. Mak"
      " - Oil & Gas Journal "
      "20 Nov 1978." +
      std::string(kSheetPipeKeys);
  help[3][main_menu::Vapour] = isothermal;
  help[4][main_menu::Vapour] = isothermal;
  help[1][main_menu::Liquid] =
      " This method uses the Colebrook - White equation to "
      "determine the friction factor." +
      std::string(kSheetPipeKeys);
  help[1][main_menu::MultiPhase] =
      " There are many available different equations for two-phase flow "
      "and many practical considerations which will cause deviations "
      "from predictions. The results obtained from this program are "
      "FOR LINE SIZE ESTIMATING ONLY. For design work use an equation "
      "which has been found to be suitable for your application." +
      std::string(kSheetPipeKeys);
}

}  // namespace

MenuTables BuildMenuTables() {
  MenuTables t;
  FillMainMenu(t.MainMenuTable);
  FillSheetMenu(t.SheetMenuTable);
  FillMethodHelp(t.MethodHelp, t.MainMenuTable);
  return t;
}

}  // namespace hydrel
