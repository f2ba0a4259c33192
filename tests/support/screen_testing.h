// The whole headless screen, text and attributes, taken at one moment, so
// that a test can tell whether something left the screen as it found it.
#pragma once

#include <string>
#include <vector>

#include "ui/script_console.h"

namespace hydrel::testing {

struct Snapshot {
  std::vector<std::string> rows;  // 80 code-page bytes each
  std::vector<int> attrs;         // row by row, column by column
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const ScriptConsole& con) {
  Snapshot s;
  for (int row = 1; row <= kScreenRows; ++row) {
    s.rows.push_back(con.Row(row));
    for (int col = 1; col <= kScreenCols; ++col) s.attrs.push_back(con.Attr(row, col));
  }
  return s;
}

}  // namespace hydrel::testing
