// The batch over a line list: one output row per input row, in order, with
// the input columns, the results and an error column.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <memory>

#include "cli/line_sheet.h"
#include "cli/size.h"

namespace hydrel::cli {

enum class BatchFormat { Csv, Json };

// The columns of one line list mapped onto a case's sheet lines.
class BatchTable {
 public:
  // header: the column names of the input. Problems that concern the whole
  // list (a column named twice) go to `fatal`; notes (columns that are not
  // inputs of the case, passed through unchanged) to `notes`.
  // With `sizing`, each row is sized: it gives no diameter, and the output
  // adds the nps, schedule and pipe-diameter of the size chosen.
  BatchTable(const CliCase& c, const LineSettings& settings, std::span<const std::string> header,
             const SizingSpec* sizing = nullptr);

  const std::string& fatal() const { return fatal_; }
  const std::vector<std::string>& notes() const { return notes_; }

  // The CSV header row of the output (ends in "\n").
  void AppendCsvHeader(std::string& out) const;
  // One row: computes it and appends its output row. Returns false when the
  // row failed (its error column is then filled). rowNumber counts data rows
  // from 1 (the JSON rows carry it).
  bool AppendCsvRow(std::span<const std::string> fields, std::string& out);
  bool AppendJsonRow(std::span<const std::string> fields, long rowNumber, std::string& out);

  // An extra problem of the row found while reading it (an unterminated quote).
  void SetRowProblem(std::string problem) { rowProblem_ = std::move(problem); }

 private:
  bool Evaluate(std::span<const std::string> fields);
  bool AddsDiameter() const { return npsColumn_ >= 0 && diameterColumn_ < 0; }

  const CaseNames& names_;
  const LineSettings& settings_;
  std::vector<std::string> header_;
  std::vector<int> lineOfColumn_;  // sheet line of each column, 0 = passed through
  // The columns naming a standard pipe in place of the diameter (-1: none);
  // with them and no diameter column, the output adds one for the ID used.
  int npsColumn_ = -1;
  int scheduleColumn_ = -1;
  int diameterColumn_ = -1;
  std::unique_ptr<LineSizer> sizer_;
  std::optional<pipes::StandardPipe> chosen_;
  std::string fatal_;
  std::vector<std::string> notes_;
  LineResult line_;
  std::vector<std::string> cells_;
  std::string error_;
  std::string rowProblem_;
};

struct BatchSummary {
  long rows = 0;
  long failed = 0;
};

// Reads the line list from `in` and writes the output to `out`; messages
// that concern the whole run go to `err`. Returns the exit status: 0 when
// every row was computed, 1 when any row failed, 2 when the list could not
// be read at all (no header row, a column named twice).
// Long lists are computed in blocks of rows on up to `threads` threads (0:
// as many as the machine has, at most 8); the output is the same in any case.
// With `sizing`, every row is sized (see BatchTable).
int RunBatch(const CliCase& c, const LineSettings& settings, BatchFormat format, std::istream& in,
             std::ostream& out, std::ostream& err, BatchSummary* summary = nullptr,
             int threads = 0, const SizingSpec* sizing = nullptr);

}  // namespace hydrel::cli
