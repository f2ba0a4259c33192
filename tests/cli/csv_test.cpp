#include "cli/csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hydrel::cli {
namespace {

std::vector<std::vector<std::string>> ReadAll(const std::string& text, bool* unterminated = nullptr) {
  std::istringstream in(text);
  CsvInput reader(in);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> fields;
  CsvRecordInfo info;
  while (reader.NextRecord(fields, info)) {
    rows.push_back(fields);
    if (unterminated) *unterminated = info.unterminatedQuote;
  }
  return rows;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReader, FieldsAndQuotes) {
  EXPECT_EQ(ReadAll("a,b,c\n1,2,3\n"), (Rows{{"a", "b", "c"}, {"1", "2", "3"}}));
  EXPECT_EQ(ReadAll("\"x, y\",\"say \"\"hi\"\"\",\n"), (Rows{{"x, y", "say \"hi\"", ""}}));
  EXPECT_EQ(ReadAll("\"two\nlines\",b\r\nc,d"), (Rows{{"two\nlines", "b"}, {"c", "d"}}));
  EXPECT_EQ(ReadAll(",,\n"), (Rows{{"", "", ""}}));
  EXPECT_EQ(ReadAll("\"\"\n"), (Rows{{""}}));
  // Empty lines are not records; a byte-order mark in front is dropped.
  EXPECT_EQ(ReadAll("\xEF\xBB\xBFh1,h2\n\n\r\nv1,v2\n\n"), (Rows{{"h1", "h2"}, {"v1", "v2"}}));
  // A quote inside an unquoted field is an ordinary character.
  EXPECT_EQ(ReadAll("5\"5,x\n"), (Rows{{"5\"5", "x"}}));
}

TEST(CsvReader, UnterminatedQuoteRunsToTheEnd) {
  bool unterminated = false;
  EXPECT_EQ(ReadAll("a,\"b,c\nd", &unterminated), (Rows{{"a", "b,c\nd"}}));
  EXPECT_TRUE(unterminated);
}

TEST(CsvReader, LongInputCrossesBufferBoundaries) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "\"row " + std::to_string(i) + ", quoted\",\"\"\"q\"\"\"\n";
  const Rows rows = ReadAll(text);
  ASSERT_EQ(rows.size(), 20000u);
  EXPECT_EQ(rows[12345], (std::vector<std::string>{"row 12345, quoted", "\"q\""}));
}

// Ranges of whole records, however small they are asked for, hold the same
// records as reading one record at a time.
TEST(CsvInput, RangesEndAtRecordEnds) {
  std::string text = "h1,h2\n";
  for (int i = 0; i < 300; ++i) {
    text += i % 5 == 0 ? "\"q " + std::to_string(i) + ",\r\n\"\"x\"\"\",b" : "p" + std::to_string(i) + ",b";
    text += i % 3 == 0 ? "\r\n" : i % 7 == 0 ? "\r" : i % 11 == 0 ? "\n\n" : "\n";
  }
  text += "\"open,\n";  // a quote never closed, at the end
  const Rows expected = ReadAll(text);
  for (std::size_t target : {1, 7, 64, 100000}) {
    SCOPED_TRACE(target);
    std::istringstream in(text);
    CsvInput input(in);
    Rows rows;
    std::vector<std::string> header;
    CsvRecordInfo info;
    ASSERT_TRUE(input.NextRecord(header, info));
    rows.push_back(header);
    std::string bytes;
    bool tooLong = false;
    while (input.NextRange(bytes, tooLong, target)) {
      ASSERT_FALSE(tooLong);
      CsvRangeRecords records(bytes.data(), bytes.data() + bytes.size());
      std::vector<std::string_view> fields;
      while (records.Next(fields, info)) rows.emplace_back(fields.begin(), fields.end());
    }
    EXPECT_EQ(rows, expected);
  }
  EXPECT_EQ(expected.back(), (std::vector<std::string>{"open,\n"}));
}

TEST(AppendCsvField, QuotesOnlyWhenNeeded) {
  const struct {
    const char* field;
    const char* written;
  } cases[] = {
      {"plain", "plain"},         {"", ""},
      {"a,b", "\"a,b\""},         {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {" padded ", "\" padded \""},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendCsvField(out, c.field);
    EXPECT_EQ(out, c.written);
    // And it reads back as it was.
    EXPECT_EQ(ReadAll(out + ",x\n").at(0).at(0), c.field);
  }
}

}  // namespace
}  // namespace hydrel::cli
