#include "cli/csv.h"

namespace hydrel::cli {

CsvReader::CsvReader(std::istream& in) : in_(in), buffer_(1 << 16) {}

bool CsvReader::Fill() {
  if (!in_) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<std::size_t>(in_.gcount());
  pos_ = 0;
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

bool CsvReader::Next(std::vector<std::string>& fields) {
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
  unterminated_ = false;
  // Skip empty lines.
  for (;;) {
    const int c = Peek();
    if (c == -1) return false;
    if (c == '\n') {
      Get();
      ++line_;
    } else if (c == '\r') {
      Get();
      if (Peek() == '\n') Get();
      ++line_;
    } else {
      break;
    }
  }
  recordLine_ = line_;
  std::size_t count = 0;
  auto field = [&]() -> std::string& {
    if (count == fields.size()) fields.emplace_back();
    std::string& f = fields[count++];
    f.clear();
    return f;
  };
  std::string* current = &field();
  bool quoted = false;
  for (;;) {
    const int c = Get();
    if (c == -1) {
      unterminated_ = quoted;
      break;
    }
    if (quoted) {
      if (c == '"') {
        if (Peek() == '"') {
          Get();
          current->push_back('"');
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line_;
        current->push_back(static_cast<char>(c));
      }
      continue;
    }
    if (c == ',') {
      current = &field();
    } else if (c == '\n') {
      ++line_;
      break;
    } else if (c == '\r') {
      if (Peek() == '\n') Get();
      ++line_;
      break;
    } else if (c == '"' && current->empty()) {
      quoted = true;
    } else {
      current->push_back(static_cast<char>(c));
    }
  }
  fields.resize(count);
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
