#include "sheet/code_page.h"

#include <cstdint>

#include "ui/code_page.h"

namespace hydrel {

std::string PcToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    // Below 128 the bytes are ASCII text and line ends, passed as they are;
    // the screen's symbols for the control codes are for cells only.
    if (code < 0x80) {
      out.push_back(ch);
    } else {
      AppendUtf8(out, CodePageGlyph(code));
    }
  }
  return out;
}

}  // namespace hydrel
