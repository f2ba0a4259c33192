// Reading and writing comma-separated line lists: fields may be quoted with
// '"', a quote inside a quoted field is doubled, and quoted fields may hold
// commas and line ends.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace hydrel::cli {

class CsvReader {
 public:
  explicit CsvReader(std::istream& in);

  // The next record; false at the end of the input. Empty lines are not
  // records. `fields` is resized and its strings are reused.
  bool Next(std::vector<std::string>& fields);
  // The line on which the last record began (1-based).
  long RecordLine() const { return recordLine_; }
  // True when the last record ended inside a quoted field (at the end of the input).
  bool UnterminatedQuote() const { return unterminated_; }

 private:
  int Get();   // next byte or -1
  int Peek();
  bool Fill();

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  long line_ = 1;
  long recordLine_ = 0;
  bool unterminated_ = false;
  bool started_ = false;
};

// Appends one field, quoted when it holds a comma, a quote, a line end or
// blanks at either end.
void AppendCsvField(std::string& out, std::string_view field);

}  // namespace hydrel::cli
