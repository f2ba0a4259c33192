// Text replacement (module REPLACE).
#include "entry/replace.h"

namespace hydrel {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "?" in the find text stands for any character; letters match in either case.
bool MatchesAt(const std::string& text, std::size_t pos, std::string_view find) {
  for (std::size_t i = 0; i < find.size(); ++i) {
    if (find[i] != '?' && Lower(find[i]) != Lower(text[pos + i])) return false;
  }
  return true;
}

}  // namespace

void ReplaceText(std::string& text, std::string_view find, std::string_view replacement) {
  // An empty find text would match everywhere and never let the search end.
  if (find.empty()) return;
  std::size_t pos = 0;
  while (pos + find.size() <= text.size()) {
    if (MatchesAt(text, pos, find)) {
      text.replace(pos, find.size(), replacement);
      pos += replacement.size();  // the inserted text is never searched again
    } else {
      ++pos;
    }
  }
}

}  // namespace hydrel
