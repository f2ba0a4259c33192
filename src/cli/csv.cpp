#include "cli/csv.h"

namespace hydrel::cli {

void CsvRecords::Clear() {
  text_.clear();
  fieldEnd_.clear();
  records_.clear();
}

void CsvRecords::FieldsOf(std::size_t r, std::vector<std::string_view>& fields) const {
  const CsvRecordInfo& info = records_[r];
  fields.resize(info.kept);
  std::uint32_t begin = info.firstField == 0 ? 0 : fieldEnd_[info.firstField - 1];
  for (std::uint32_t k = 0; k < info.kept; ++k) {
    const std::uint32_t end = fieldEnd_[info.firstField + k];
    fields[k] = std::string_view(text_).substr(begin, end - begin);
    begin = end;
  }
}

CsvReader::CsvReader(std::istream& in, std::size_t maxRecordBytes)
    : in_(in), maxRecordBytes_(maxRecordBytes), buffer_(1 << 16) {}

bool CsvReader::Fill() {
  if (!in_) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<std::size_t>(in_.gcount());
  pos_ = 0;
  if (in_.bad()) failed_ = true;
  return end_ > 0;
}

int CsvReader::Get() {
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

int CsvReader::Peek() {
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool CsvReader::RecordEnd(int c) {
  if (c == '\n') {
    ++line_;
    return true;
  }
  if (c == '\r') {
    if (Peek() == '\n') Get();
    ++line_;
    return true;
  }
  return false;
}

bool CsvReader::Next(CsvRecords& into, std::size_t keep) {
  if (!started_) {
    started_ = true;
    // A byte-order mark that spreadsheet programs put in front of UTF-8.
    if (Peek() == 0xEF) {
      Get();
      if (Peek() == 0xBB) {
        Get();
        if (Peek() == 0xBF) Get();
      }
    }
  }
  // Skip empty lines.
  for (;;) {
    const int c = Peek();
    if (c == -1) return false;
    if (c != '\n' && c != '\r') break;
    RecordEnd(Get());
  }
  CsvRecordInfo info;
  info.line = line_;
  info.firstField = static_cast<std::uint32_t>(into.fieldEnd_.size());
  const std::size_t textStart = into.text_.size();
  std::string& text = into.text_;
  // Bytes of a field beyond the kept ones are counted, not stored.
  auto beginField = [&] {
    if (info.count > 0 && info.count <= keep) {
      into.fieldEnd_.push_back(static_cast<std::uint32_t>(text.size()));
    }
    ++info.count;
  };
  auto add = [&](int c) {
    if (info.count <= keep) text.push_back(static_cast<char>(c));
  };
  beginField();
  quoted_ = false;
  fieldEmpty_ = true;
  std::size_t bytes = 0;
  for (;;) {
    const int c = Get();
    if (c == -1) {
      info.unterminatedQuote = quoted_;
      break;
    }
    if (!quoted_ && (c == '\n' || c == '\r')) {
      RecordEnd(c);
      break;
    }
    if (++bytes > maxRecordBytes_) {
      // Cut short at once: an endless record (a device of zeros) ends here.
      info.tooLong = true;
      text.resize(textStart);
      into.fieldEnd_.resize(info.firstField);
      info.count = 0;
      into.records_.push_back(info);
      return true;
    }
    if (quoted_) {
      if (c == '"') {
        if (Peek() == '"') {
          Get();
          ++bytes;
          add('"');
        } else {
          quoted_ = false;
        }
      } else {
        if (c == '\n') ++line_;
        add(c);
      }
      continue;
    }
    if (c == ',') {
      beginField();
      fieldEmpty_ = true;
    } else if (c == '"' && fieldEmpty_) {
      quoted_ = true;
      fieldEmpty_ = false;
    } else {
      add(c);
      fieldEmpty_ = false;
    }
  }
  if (info.count <= keep) into.fieldEnd_.push_back(static_cast<std::uint32_t>(text.size()));
  info.kept = static_cast<std::uint32_t>(into.fieldEnd_.size() - info.firstField);
  into.records_.push_back(info);
  return true;
}

void CsvReader::SkipRecord() {
  for (;;) {
    const int c = Get();
    if (c == -1) return;
    if (quoted_) {
      if (c == '"') {
        if (Peek() == '"') {
          Get();
        } else {
          quoted_ = false;
        }
      } else if (c == '\n') {
        ++line_;
      }
      continue;
    }
    if (RecordEnd(c)) return;
    if (c == ',') {
      fieldEmpty_ = true;
    } else if (c == '"' && fieldEmpty_) {
      quoted_ = true;
      fieldEmpty_ = false;
    } else {
      fieldEmpty_ = false;
    }
  }
}

bool NextRecord(CsvReader& reader, std::vector<std::string>& fields, CsvRecordInfo* info,
                std::size_t keep) {
  CsvRecords records;
  if (!reader.Next(records, keep)) return false;
  std::vector<std::string_view> views;
  records.FieldsOf(0, views);
  fields.assign(views.begin(), views.end());
  if (info) *info = records.info(0);
  return true;
}

void AppendCsvField(std::string& out, std::string_view field) {
  bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
  for (char c : field) {
    if (c == ',' || c == '"' || c == '\n' || c == '\r') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace hydrel::cli
