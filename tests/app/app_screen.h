// Shared pieces of the shell's screen tests: a program on a headless
// console, brought to the state start-up leaves before the main menu runs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "ui/script_console.h"

namespace hydrel::testing {

inline const std::string kEsc = "\x1b";

// The texts of the frame lines, as the user reads them.
inline std::string Centred(const std::string& text) {
  const std::size_t left = (80 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}
inline const std::string kHintAtRest =
    Centred("Hold the [Alt] key down and then press the first letter of the desired menu.");
inline const std::string kHintNavigate =
    Centred("  Use [Arrow] keys to navigate  -  [Enter] to select  -  [Esc] to leave menu");
inline const std::string kMainBar =
    "   Constants    Units    Vapour    Liquid    Multi Phase    Exit                ";
inline const std::string kSheetBar =
    "   Constants    Units    Print  Quit                                            ";

class AppScreen : public ::testing::Test {
 protected:
  explicit AppScreen(ScriptOptions options = {}) : con(std::move(options)), p(con) {
    con.SetColour(15, 1);  // start-up leaves bright white on blue
    con.ClearScreen();
  }

  // Runs fn until the script is used up and the program waits for more.
  template <typename Fn>
  void RunUntilIdle(Fn fn) {
    EXPECT_THROW(fn(), ScriptExhausted);
    EXPECT_TRUE(con.ScriptDone());
  }

  std::string Row(int row) const { return con.Row(row); }
  std::string Text(int row, int col, int length) const { return con.Text(row, col, length); }

  // True when every cell of the rows is a blank in attr.
  bool RowsBlank(int top, int bottom, int attr) const {
    for (int r = top; r <= bottom; ++r) {
      for (int c = 1; c <= 80; ++c) {
        if (con.Text(r, c, 1) != " " || con.Attr(r, c) != attr) return false;
      }
    }
    return true;
  }

  ScriptConsole con;
  Program p;
};

}  // namespace hydrel::testing
