#include "cli/batch.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "cli/stream_io.h"
#include "units/format.h"

namespace hydrel::cli {
namespace {

// Output is handed to the stream in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 16;
// Rows read before they are computed; a block this long is worth sharing out
// among threads when it has at least kParallelRows rows. A block also ends
// at kBlockBytes of field text or kBlockFields fields, so that two blocks in
// memory stay small whatever the rows look like.
constexpr std::size_t kBlockRows = 16384;
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kBlockFields = std::size_t{1} << 18;
constexpr std::size_t kParallelRows = 4096;
constexpr unsigned kMaxThreads = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// A column heading: its name, compared as a key, and the unit it carries in
// brackets or parentheses at its end.
struct Heading {
  std::string key;
  std::string_view unit;
  bool hasUnit = false;
};

// The key of a name: lower case, each run of blanks, "-" and "_" one "-",
// none at the ends ("Volume Flow Rate" and "volume_flow_rate" are
// "volume-flow-rate").
std::string NameKey(std::string_view name) {
  std::string key;
  bool gap = false;
  for (char c : name) {
    if (IsBlank(c) || c == '-' || c == '_') {
      gap = !key.empty();
      continue;
    }
    if (gap) key.push_back('-');
    gap = false;
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return key;
}

Heading ParseHeading(std::string_view text) {
  Heading h;
  std::string_view name = TrimBlanks(text);
  if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
    const std::size_t open = name.rfind(name.back() == ')' ? '(' : '[');
    if (open != std::string_view::npos && open > 0) {
      h.unit = TrimBlanks(name.substr(open + 1, name.size() - open - 2));
      h.hasUnit = true;
      name = name.substr(0, open);
    }
  }
  h.key = NameKey(name);
  return h;
}

const char* SystemName(int unitSystem) { return unitSystem == kMetric ? "Metric" : "Imperial"; }

// "" when the unit of a heading is the one of the run's unit system, else
// what is wrong with it.
std::string UnitProblem(const CaseNames& names, int line, int unitSystem, std::string_view unit,
                        std::string_view heading) {
  const int q = names.layout->lineQuantity[line];
  const std::string wanted = UnitName(unitSystem, q);
  if (unit == wanted || (wanted.empty() && unit == "-")) return "";
  const std::string column = "column '" + std::string(heading) + "': ";
  const std::string& name = names.input[line];
  if (wanted.empty()) return column + name + " has no unit, not '" + std::string(unit) + "'";
  const int other = unitSystem == kMetric ? kImperial : kMetric;
  if (unit == UnitName(other, q)) {
    return column + "'" + std::string(unit) + "' is the " + SystemName(other) + " unit of " + name +
           ", but the list is read in " + SystemName(unitSystem) + " units (" + wanted + "); " +
           (unitSystem == kMetric ? "leave out --metric" : "give --metric") + " to read it in " +
           SystemName(other) + " units";
  }
  return column + "'" + std::string(unit) + "' is not the unit of " + name + " in " +
         SystemName(unitSystem) + " units (" + wanted + ")";
}

}  // namespace

BatchColumns::BatchColumns(const CliCase& c, int unitSystem, std::vector<std::string> header)
    : names_(NamesOf(c)), header_(std::move(header)) {
  lineOfColumn_.assign(header_.size(), 0);
  std::vector<bool> seen(kFlowMaxInputLines + 1, false);
  std::size_t unknown = 0;
  for (std::size_t k = 0; k < header_.size(); ++k) {
    const Heading h = ParseHeading(header_[k]);
    const int line = names_.LineOf(h.key);
    if (line == 0) {
      if (++unknown <= kNamedAtMost) {
        notes_.push_back("column '" + header_[k] + "' is not an input of " + std::string(c.name) +
                         "; passed through unchanged");
      }
      continue;
    }
    if (seen[line]) {
      fatal_ = "column " + names_.input[line] + " appears twice";
      return;
    }
    if (h.hasUnit) {
      fatal_ = UnitProblem(names_, line, unitSystem, h.unit, header_[k]);
      if (!fatal_.empty()) return;
    }
    seen[line] = true;
    lineOfColumn_[k] = line;
  }
  if (unknown > kNamedAtMost) {
    notes_.push_back("and " + std::to_string(unknown - kNamedAtMost) +
                     " more columns that are not inputs of " + std::string(c.name) +
                     "; passed through unchanged");
  }
}

BatchTable::BatchTable(const BatchColumns& columns, const LineSettings& settings)
    : columns_(columns), settings_(settings) {}

void BatchTable::AppendCsvHeader(std::string& out) const {
  bool first = true;
  auto cell = [&](std::string_view v) {
    if (!first) out.push_back(',');
    first = false;
    AppendCsvField(out, v);
  };
  for (const std::string& h : columns_.header()) cell(h);
  for (const std::string& r : ResultColumns(*columns_.names().cliCase)) cell(r);
  cell("error");
  out.push_back('\n');
}

bool BatchTable::Evaluate(const BatchRow& row) {
  error_.clear();
  if (row.tooLong) {
    error_ = "line too long";
    return false;
  }
  LineEntries entries{};
  const std::size_t width = columns_.size();
  const std::size_t n = std::min(row.fields.size(), width);
  for (std::size_t k = 0; k < n; ++k) {
    if (columns_.LineOf(k) != 0) entries[columns_.LineOf(k)] = row.fields[k];
  }
  EvaluateLine(columns_.names(), settings_, entries, line_);

  auto add = [&](std::string_view problem) {
    if (!error_.empty()) error_ += "; ";
    error_ += problem;
  };
  if (row.unterminatedQuote) add("a quoted field is not closed");
  if (row.fieldCount != width) {
    add("the row has " + std::to_string(row.fieldCount) + " fields, the header " +
        std::to_string(width));
    if (row.fieldCount > width) {
      std::string extra = "extra fields:";
      for (std::size_t k = width; k < row.fields.size(); ++k) {
        extra += k == width ? " " : ", ";
        extra += row.fields[k];
      }
      if (row.fieldCount > row.fields.size()) {
        extra += ", and " + std::to_string(row.fieldCount - row.fields.size()) + " more";
      }
      add(extra);
    }
  }
  for (const std::string& e : line_.errors) add(e);
  return error_.empty();
}

bool BatchTable::AppendCsvRow(const BatchRow& row, std::string& out) {
  const bool ok = Evaluate(row);
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    if (k > 0) out.push_back(',');
    if (k < row.fields.size()) AppendCsvField(out, row.fields[k]);
  }
  const std::size_t results = ResultColumns(*columns_.names().cliCase).size();
  if (ok) {
    ResultCells(columns_.names(), line_, cells_);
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

bool BatchTable::AppendJsonRow(const BatchRow& row, long rowNumber, std::string& out) {
  const bool ok = Evaluate(row);
  out += "{\"row\":";
  out += std::to_string(rowNumber);
  out += ",\"error\":";
  if (ok) {
    out += "null,\"line\":";
    AppendJson(out, columns_.names(), settings_, line_);
  } else {
    AppendJsonString(out, error_);
    out += ",\"fields\":{";
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
      if (k > 0) out.push_back(',');
      AppendJsonString(out, k < columns_.size() ? std::string_view(columns_.header()[k])
                                                : std::string_view("extra"));
      out.push_back(':');
      AppendJsonString(out, row.fields[k]);
    }
    out.push_back('}');
  }
  out.push_back('}');
  return ok;
}

int RunBatch(const CliCase& c, const LineSettings& settings, BatchFormat format, std::istream& in,
             std::ostream& out, std::ostream& err, BatchSummary* summary, int threads) {
  CsvReader reader(in);
  auto readFailure = [&] {
    err << "hydrel batch: cannot read the input: " << StreamFailure(in) << "\n";
    return 2;
  };
  std::vector<std::string> header;
  CsvRecordInfo headerInfo;
  if (!NextRecord(reader, header, &headerInfo, kMaxColumns + 1)) {
    if (reader.ReadFailed()) return readFailure();
    err << "hydrel batch: the input has no header row\n";
    return 2;
  }
  if (headerInfo.tooLong) {
    static_assert(kMaxRecordBytes == 1 << 20, "the message names the limit");
    err << "hydrel batch: the header row is longer than 1 MiB\n";
    return 2;
  }
  if (headerInfo.count > kMaxColumns) {
    static_assert(kMaxColumns == 4096, "the message names the limit");
    err << "hydrel batch: the header row has more than 4,096 columns\n";
    return 2;
  }
  const BatchColumns columns(c, settings.unitSystem, std::move(header));
  if (!columns.fatal().empty()) {
    err << "hydrel batch: " << columns.fatal() << "\n";
    return 2;
  }
  for (const std::string& note : columns.notes()) err << "hydrel batch: " << note << "\n";
  // A row's fields beyond the header's are kept only as far as its error
  // names them.
  const std::size_t keep = columns.size() + kNamedAtMost;

  const int workers =
      threads > 0 ? threads
                  : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
  std::vector<BatchTable> tables;
  tables.reserve(static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) tables.emplace_back(columns, settings);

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
  CsvRecords blocks[2];
  std::vector<std::string> slices(static_cast<std::size_t>(workers));
  std::vector<long> failures(static_cast<std::size_t>(workers), 0);
  std::vector<std::exception_ptr> thrown(static_cast<std::size_t>(workers));
  BatchSummary s;

  auto readBlock = [&](int b) {
    CsvRecords& block = blocks[b];
    block.Clear();
    while (block.size() < kBlockRows && block.bytes() < kBlockBytes &&
           block.fields() < kBlockFields && reader.Next(block, keep)) {
      if (block.info(block.size() - 1).tooLong) reader.SkipRecord();
    }
    return block.size();
  };
  auto work = [&](int w, int b, std::size_t first, std::size_t last, long rowsBefore,
                  std::string& into) {
    try {
      BatchTable& table = tables[static_cast<std::size_t>(w)];
      std::vector<std::string_view> fields;
      for (std::size_t k = first; k < last; ++k) {
        const CsvRecordInfo& info = blocks[b].info(k);
        blocks[b].FieldsOf(k, fields);
        const BatchRow row{fields, info.count, info.unterminatedQuote, info.tooLong};
        const long number = rowsBefore + static_cast<long>(k) + 1;
        bool ok;
        if (format == BatchFormat::Csv) {
          ok = table.AppendCsvRow(row, into);
        } else {
          into += number == 1 ? "\n" : ",\n";
          ok = table.AppendJsonRow(row, number, into);
        }
        if (!ok) ++failures[static_cast<std::size_t>(w)];
      }
    } catch (...) {
      thrown[static_cast<std::size_t>(w)] = std::current_exception();
    }
  };
  auto write = [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
    return static_cast<bool>(out);
  };

  int current = 0;
  std::size_t n = readBlock(current);
  while (n > 0) {
    const long rowsBefore = s.rows;
    std::fill(failures.begin(), failures.end(), 0);
    std::size_t next = 0;
    if (workers == 1 || n < kParallelRows) {
      work(0, current, 0, n, rowsBefore, buffer);
      if (!reader.ReadFailed()) next = readBlock(1 - current);
    } else {
      const std::size_t per =
          (n + static_cast<std::size_t>(workers) - 1) / static_cast<std::size_t>(workers);
      std::vector<std::thread> pool;
      // The threads are joined however this block ends (an exception too).
      struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll() {
          for (std::thread& t : threads) {
            if (t.joinable()) t.join();
          }
        }
      } joinAll{pool};
      for (int w = 0; w < workers; ++w) {
        const std::size_t first = std::min(n, per * static_cast<std::size_t>(w));
        const std::size_t last = std::min(n, first + per);
        std::string& slice = slices[static_cast<std::size_t>(w)];
        slice.clear();
        pool.emplace_back(work, w, current, first, last, rowsBefore, std::ref(slice));
      }
      if (!reader.ReadFailed()) next = readBlock(1 - current);
      for (std::thread& t : pool) t.join();
      for (const std::string& slice : slices) buffer += slice;
    }
    for (const std::exception_ptr& e : thrown) {
      if (e) std::rethrow_exception(e);
    }
    s.rows += static_cast<long>(n);
    for (long f : failures) s.failed += f;
    // A failed write ends the run: the caller tells why.
    if (buffer.size() >= kFlushSize && !write()) return 2;
    current = 1 - current;
    n = next;
  }
  if (reader.ReadFailed()) {
    if (!write()) return 2;
    return readFailure();
  }
  if (format == BatchFormat::Json) buffer += s.rows == 0 ? "]\n" : "\n]\n";
  if (!write() || !out.flush()) return 2;
  if (summary) *summary = s;
  if (s.failed > 0) {
    err << "hydrel batch: " << s.failed << " of " << s.rows << " rows failed\n";
    return 1;
  }
  return 0;
}

}  // namespace hydrel::cli
