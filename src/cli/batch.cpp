#include "cli/batch.h"

#include "cli/csv.h"
#include "units/format.h"

namespace hydrel::cli {
namespace {

// Output is handed to the stream in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 16;

std::string Normalised(std::string_view name) {
  std::string out = Trim(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

BatchTable::BatchTable(const CliCase& c, const LineSettings& settings,
                       std::span<const std::string> header)
    : names_(NamesOf(c)), settings_(settings), header_(header.begin(), header.end()) {
  lineOfColumn_.assign(header_.size(), 0);
  std::vector<bool> seen(kFlowMaxInputLines + 1, false);
  for (std::size_t k = 0; k < header_.size(); ++k) {
    const int line = names_.LineOf(Normalised(header_[k]));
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
  EvaluateLine(names_, settings_, entries, line_);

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
  return error_.empty();
}

bool BatchTable::AppendCsvRow(std::span<const std::string> fields, std::string& out) {
  const bool ok = Evaluate(fields);
  for (std::size_t k = 0; k < header_.size(); ++k) {
    if (k > 0) out.push_back(',');
    if (k < fields.size()) AppendCsvField(out, fields[k]);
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
    out += "null,\"line\":";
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
             std::ostream& out, std::ostream& err, BatchSummary* summary) {
  CsvReader reader(in);
  std::vector<std::string> fields;
  if (!reader.Next(fields)) {
    err << "hydrel batch: the input has no header row\n";
    return 2;
  }
  BatchTable table(c, settings, fields);
  if (!table.fatal().empty()) {
    err << "hydrel batch: " << table.fatal() << "\n";
    return 2;
  }
  for (const std::string& note : table.notes()) err << "hydrel batch: " << note << "\n";

  std::string buffer;
  buffer.reserve(kFlushSize + 4096);
  BatchSummary s;
  if (format == BatchFormat::Csv) {
    table.AppendCsvHeader(buffer);
  } else {
    buffer += "[";
  }
  while (reader.Next(fields)) {
    ++s.rows;
    if (reader.UnterminatedQuote()) table.SetRowProblem("a quoted field is not closed");
    bool ok;
    if (format == BatchFormat::Csv) {
      ok = table.AppendCsvRow(fields, buffer);
    } else {
      buffer += s.rows == 1 ? "\n" : ",\n";
      ok = table.AppendJsonRow(fields, s.rows, buffer);
    }
    if (!ok) ++s.failed;
    if (buffer.size() >= kFlushSize) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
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
