// Reading and writing comma-separated line lists: fields may be quoted with
// '"', a quote inside a quoted field is doubled, and quoted fields may hold
// commas and line ends.
#pragma once

#include <cstdint>
#include <istream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace hydrel::cli {

/// The longest record read, in bytes from its first byte to its last (the
/// line end not counted): 1 MiB.
constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

struct CsvRecordInfo {
  std::uint32_t firstField = 0;  // index of its first kept field in the records' table
  std::uint32_t kept = 0;        // fields kept (at most the number asked for)
  std::uint32_t count = 0;       // fields in the record, kept or not
  long line = 0;                 // line on which it began (1-based)
  bool unterminatedQuote = false;  // it ended inside a quoted field, at the end of the input
  bool tooLong = false;          // longer than the reader's limit; no field kept
};

/// Records one after another in one text, so that a block of them costs a
/// few allocations however many fields it has.
class CsvRecords {
 public:
  void Clear();
  std::size_t size() const { return records_.size(); }
  const CsvRecordInfo& info(std::size_t r) const { return records_[r]; }
  /// Bytes of field text and kept fields held: what a block is measured by.
  std::size_t bytes() const { return text_.size(); }
  std::size_t fields() const { return fieldEnd_.size(); }
  /// The kept fields of record r; `fields` is resized.
  void FieldsOf(std::size_t r, std::vector<std::string_view>& fields) const;

 private:
  friend class CsvReader;
  std::string text_;
  std::vector<std::uint32_t> fieldEnd_;  // end of each kept field in text_
  std::vector<CsvRecordInfo> records_;
};

class CsvReader {
 public:
  explicit CsvReader(std::istream& in, std::size_t maxRecordBytes = kMaxRecordBytes);

  /// Appends the next record to `into`, keeping at most `keep` of its
  /// fields; false at the end of the input. Empty lines are not records. A
  /// record longer than the limit is appended with `tooLong` and no fields
  /// the moment the limit is passed; SkipRecord() then reads on to its end.
  bool Next(CsvRecords& into, std::size_t keep = std::numeric_limits<std::size_t>::max());
  /// Reads to the end of a record cut short for its length.
  void SkipRecord();
  /// True when the input could not be read (not at its end).
  bool ReadFailed() const { return failed_; }

 private:
  int Get();   // next byte or -1
  int Peek();
  bool Fill();
  bool RecordEnd(int c);  // c ends the record outside quotes (a CRLF taken whole)

  std::istream& in_;
  std::size_t maxRecordBytes_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  long line_ = 1;
  // Where the reading of a record stopped: inside a quoted field, at the
  // start of a field (where a quote opens a quoted one).
  bool quoted_ = false;
  bool fieldEmpty_ = true;
  bool started_ = false;
  bool failed_ = false;
};

/// Reads all the fields of the next record into `fields` (at most `keep`);
/// false at the end of the input. For short lists and the header row.
bool NextRecord(CsvReader& reader, std::vector<std::string>& fields, CsvRecordInfo* info = nullptr,
                std::size_t keep = std::numeric_limits<std::size_t>::max());

/// Appends one field, quoted when it holds a comma, a quote, a line end or
/// blanks at either end.
void AppendCsvField(std::string& out, std::string_view field);

}  // namespace hydrel::cli
