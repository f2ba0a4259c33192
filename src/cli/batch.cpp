#include "cli/batch.h"

#include <algorithm>
#include <thread>

#include "cli/csv.h"
#include "cli/pipe_entry.h"
#include "units/format.h"

namespace hydrel::cli {
namespace {

// Output is handed to the stream in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 16;
// Rows read before they are computed; a block this long is worth sharing out
// among threads when it has at least kParallelRows rows.
constexpr std::size_t kBlockRows = 16384;
constexpr std::size_t kParallelRows = 4096;
constexpr unsigned kMaxThreads = 8;

std::string Normalised(std::string_view name) {
  std::string out = Trim(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

BatchTable::BatchTable(const CliCase& c, const LineSettings& settings,
                       std::span<const std::string> header, const SizingSpec* sizing)
    : names_(NamesOf(c)), settings_(settings), header_(header.begin(), header.end()) {
  if (sizing) sizer_ = std::make_unique<LineSizer>(names_, settings_, *sizing);
  lineOfColumn_.assign(header_.size(), 0);
  std::vector<bool> seen(kFlowMaxInputLines + 1, false);
  const int diameterLine = DiameterLine(names_);
  for (std::size_t k = 0; k < header_.size(); ++k) {
    const std::string name = Normalised(header_[k]);
    if (!sizer_ && (name == kNpsName || name == kScheduleName)) {
      int& column = name == kNpsName ? npsColumn_ : scheduleColumn_;
      if (column >= 0) {
        fatal_ = "column " + name + " appears twice";
        return;
      }
      column = static_cast<int>(k);
      continue;
    }
    const int line = names_.LineOf(name);
    if (line == diameterLine) diameterColumn_ = static_cast<int>(k);
    if (sizer_ && (line == diameterLine || name == kNpsName || name == kScheduleName)) {
      fatal_ = "a list to size has no column " + name + " (the size is what --size finds)";
      return;
    }
    if (line == 0) {
      notes_.push_back("column '" + header_[k] + "' is not an input of " +
                       std::string(c.name) + "; passed through unchanged");
      continue;
    }
    if (seen[line]) {
      fatal_ = "column " + names_.input[line] + " appears twice";
      return;
    }
    seen[line] = true;
    lineOfColumn_[k] = line;
  }
}

void BatchTable::AppendCsvHeader(std::string& out) const {
  bool first = true;
  auto cell = [&](std::string_view v) {
    if (!first) out.push_back(',');
    first = false;
    AppendCsvField(out, v);
  };
  for (const std::string& h : header_) cell(h);
  if (AddsDiameter()) cell(names_.input[DiameterLine(names_)]);
  if (sizer_) {
    cell(kNpsName);
    cell(kScheduleName);
    cell(names_.input[DiameterLine(names_)]);
  }
  for (const std::string& r : ResultColumns(*names_.cliCase)) cell(r);
  cell("error");
  out.push_back('\n');
}

bool BatchTable::Evaluate(std::span<const std::string> fields) {
  LineEntries entries{};
  const std::size_t n = std::min(fields.size(), header_.size());
  for (std::size_t k = 0; k < n; ++k) {
    if (lineOfColumn_[k] != 0) entries[lineOfColumn_[k]] = fields[k];
  }
  PipeNaming naming;
  if (npsColumn_ >= 0 && static_cast<std::size_t>(npsColumn_) < n) naming.nps = fields[npsColumn_];
  if (scheduleColumn_ >= 0 && static_cast<std::size_t>(scheduleColumn_) < n) {
    naming.schedule = fields[scheduleColumn_];
  }
  bool noSize = false;
  if (sizer_) {
    chosen_.reset();
    if (sizer_->Prepare(entries, line_)) {
      chosen_ = sizer_->Choose(line_);
      noSize = !chosen_;
    }
  } else {
    EvaluatePipeLine(names_, settings_, entries, naming, line_);
  }

  error_.clear();
  auto add = [&](std::string_view problem) {
    if (!error_.empty()) error_ += "; ";
    error_ += problem;
  };
  if (!rowProblem_.empty()) add(rowProblem_);
  rowProblem_.clear();
  if (fields.size() != header_.size()) {
    add("the row has " + std::to_string(fields.size()) + " fields, the header " +
        std::to_string(header_.size()));
    if (fields.size() > header_.size()) {
      std::string extra = "extra fields:";
      for (std::size_t k = header_.size(); k < fields.size(); ++k) {
        extra += k == header_.size() ? " " : ", ";
        extra += fields[k];
      }
      add(extra);
    }
  }
  for (const std::string& e : line_.errors) add(e);
  if (noSize) add(kNoSizeMeetsLimits);
  return error_.empty();
}

bool BatchTable::AppendCsvRow(std::span<const std::string> fields, std::string& out) {
  const bool ok = Evaluate(fields);
  // The diameter a named pipe gave, in the diameter column (added, or left
  // blank by the row).
  const std::string used = ok ? PipeDiameterCell(names_, line_) : std::string();
  for (std::size_t k = 0; k < header_.size(); ++k) {
    if (k > 0) out.push_back(',');
    if (static_cast<int>(k) == diameterColumn_ && !used.empty()) {
      AppendCsvField(out, used);
    } else if (k < fields.size()) {
      AppendCsvField(out, fields[k]);
    }
  }
  if (AddsDiameter()) {
    out.push_back(',');
    AppendCsvField(out, used);
  }
  if (sizer_) {
    out.push_back(',');
    if (ok) AppendCsvField(out, chosen_->Size().nps);
    out.push_back(',');
    if (ok) AppendCsvField(out, chosen_->Schedule());
    out.push_back(',');
    AppendCsvField(out, used);
  }
  const std::size_t results = ResultColumns(*names_.cliCase).size();
  if (ok) {
    ResultCells(names_, line_, cells_);
    for (const std::string& cell : cells_) {
      out.push_back(',');
      AppendCsvField(out, cell);
    }
  } else {
    out.append(results, ',');
  }
  out.push_back(',');
  AppendCsvField(out, error_);
  out.push_back('\n');
  return ok;
}

bool BatchTable::AppendJsonRow(std::span<const std::string> fields, long rowNumber,
                               std::string& out) {
  const bool ok = Evaluate(fields);
  out += "{\"row\":";
  out += std::to_string(rowNumber);
  out += ",\"error\":";
  if (ok) {
    out += "null,";
    if (chosen_) {
      out += "\"size\":{\"nps\":";
      AppendJsonString(out, chosen_->Size().nps);
      out += ",\"schedule\":";
      AppendJsonString(out, chosen_->Schedule());
      out += ",\"inside-diameter\":";
      AppendJsonNumber(out, chosen_->InsideDiameterIn());
      out += "},";
    }
    out += "\"line\":";
    AppendJson(out, names_, settings_, line_);
  } else {
    AppendJsonString(out, error_);
    out += ",\"fields\":{";
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (k > 0) out.push_back(',');
      AppendJsonString(out, k < header_.size() ? std::string_view(header_[k]) : std::string_view("extra"));
      out.push_back(':');
      AppendJsonString(out, fields[k]);
    }
    out.push_back('}');
  }
  out.push_back('}');
  return ok;
}

int RunBatch(const CliCase& c, const LineSettings& settings, BatchFormat format, std::istream& in,
             std::ostream& out, std::ostream& err, BatchSummary* summary, int threads,
             const SizingSpec* sizing) {
  CsvReader reader(in);
  std::vector<std::string> header;
  if (!reader.Next(header)) {
    err << "hydrel batch: the input has no header row\n";
    return 2;
  }
  const int workers =
      threads > 0 ? threads
                  : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
  std::vector<BatchTable> tables;
  tables.reserve(static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) tables.emplace_back(c, settings, header, sizing);
  if (!tables[0].fatal().empty()) {
    err << "hydrel batch: " << tables[0].fatal() << "\n";
    return 2;
  }
  for (const std::string& note : tables[0].notes()) err << "hydrel batch: " << note << "\n";

  std::string buffer;
  buffer.reserve(kFlushSize + 4096);
  if (format == BatchFormat::Csv) {
    tables[0].AppendCsvHeader(buffer);
  } else {
    buffer += "[";
  }

  // Rows are read a block at a time. While the threads compute one block in
  // contiguous slices, the next block is read; the output is written in the
  // order of the input.
  std::vector<std::vector<std::string>> rows[2] = {std::vector<std::vector<std::string>>(kBlockRows),
                                                   std::vector<std::vector<std::string>>(kBlockRows)};
  std::vector<char> unclosed[2] = {std::vector<char>(kBlockRows, 0), std::vector<char>(kBlockRows, 0)};
  std::vector<std::string> slices(static_cast<std::size_t>(workers));
  std::vector<long> failures(static_cast<std::size_t>(workers), 0);
  BatchSummary s;

  auto readBlock = [&](int b) {
    std::size_t n = 0;
    while (n < kBlockRows && reader.Next(rows[b][n])) {
      unclosed[b][n] = reader.UnterminatedQuote() ? 1 : 0;
      ++n;
    }
    return n;
  };
  auto work = [&](int w, int b, std::size_t first, std::size_t last, long rowsBefore,
                  std::string& into) {
    BatchTable& table = tables[static_cast<std::size_t>(w)];
    for (std::size_t k = first; k < last; ++k) {
      if (unclosed[b][k]) table.SetRowProblem("a quoted field is not closed");
      const long number = rowsBefore + static_cast<long>(k) + 1;
      bool ok;
      if (format == BatchFormat::Csv) {
        ok = table.AppendCsvRow(rows[b][k], into);
      } else {
        into += number == 1 ? "\n" : ",\n";
        ok = table.AppendJsonRow(rows[b][k], number, into);
      }
      if (!ok) ++failures[static_cast<std::size_t>(w)];
    }
  };

  int current = 0;
  std::size_t n = readBlock(current);
  while (n > 0) {
    const long rowsBefore = s.rows;
    std::fill(failures.begin(), failures.end(), 0);
    std::size_t next = 0;
    if (workers == 1 || n < kParallelRows) {
      work(0, current, 0, n, rowsBefore, buffer);
      next = readBlock(1 - current);
    } else {
      const std::size_t per =
          (n + static_cast<std::size_t>(workers) - 1) / static_cast<std::size_t>(workers);
      std::vector<std::thread> pool;
      for (int w = 0; w < workers; ++w) {
        const std::size_t first = std::min(n, per * static_cast<std::size_t>(w));
        const std::size_t last = std::min(n, first + per);
        std::string& slice = slices[static_cast<std::size_t>(w)];
        slice.clear();
        pool.emplace_back(work, w, current, first, last, rowsBefore, std::ref(slice));
      }
      next = readBlock(1 - current);
      for (std::thread& t : pool) t.join();
      for (const std::string& slice : slices) buffer += slice;
    }
    s.rows += static_cast<long>(n);
    for (long f : failures) s.failed += f;
    if (buffer.size() >= kFlushSize) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
    current = 1 - current;
    n = next;
  }
  if (format == BatchFormat::Json) buffer += s.rows == 0 ? "]\n" : "\n]\n";
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  out.flush();
  if (summary) *summary = s;
  if (s.failed > 0) {
    err << "hydrel batch: " << s.failed << " of " << s.rows << " rows failed\n";
    return 1;
  }
  return 0;
}

}  // namespace hydrel::cli
