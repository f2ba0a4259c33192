// The data-entry sheet's tables and editor state, shared by every flow case
// (only one sheet exists at a time).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/flow_case_id.h"

namespace hydrel {

inline constexpr int kMaxSheetLines = 20;
inline constexpr int kMaxInputLines = 10;
inline constexpr int kMaxResults = 10;

struct Sheet {
  // [unit system 0..2][sheet line]
  std::array<std::array<std::string, kMaxSheetLines + 1>, 3> Line;
  std::array<std::array<std::string, 31>, 3> Mask;
  std::array<std::array<double, 31>, 3> Factor{};
  std::array<std::string, kMaxInputLines + 1> Text;   // SheetText [input line]
  std::array<double, kMaxInputLines + 1> Value{};     // SheetValue, internal units
  std::array<double, kMaxResults + 1> ResultValue{};
  std::array<std::string, kMaxResults + 1> ResultText;
  int FirstRow = 0, LastInputRow = 0, FirstResultRow = 0, LastResultRow = 0;

  // Editor state kept for the whole run.
  int CurrentRow = 0;
  bool FieldRejected = false;
  std::string Command;        // SheetCommand: "y", "n" or "" at start-up
  int LeaveSheet = 0;         // -1 when the user asked for the menu bar
  std::string LastKey;        // key text of the last key read
  int InsertMode = 1;         // 1 overwrite, -1 insert
  // The flow case on the sheet (set by the flow-case driver), and the
  // schedule the pipe and sizing lists show (-1: the default, Sch 40).
  std::optional<FlowCaseId> Case;
  int PipeSchedule = -1;

  // Sheet line index of a screen row.
  int LineOf(int row) const { return row - FirstRow + 1; }
  int InputLines() const { return LastInputRow - FirstRow + 1; }
  int Results() const { return LastResultRow - FirstResultRow + 1; }
};

}  // namespace hydrel
