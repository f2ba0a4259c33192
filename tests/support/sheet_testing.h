// Typing on a flow-case sheet through the headless console, as the sheet
// tests do it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/script_console.h"

namespace hydrel::testing {

// text padded with blanks (or cut) to width characters.
inline std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Queues Enter to move off the description line, then each input followed
// by Enter; the description is left empty.
inline void TypeSheetInputs(ScriptConsole& con, const std::vector<std::string>& inputs) {
  con.Key('\r');
  for (const std::string& text : inputs) {
    con.Type(text);
    con.Key('\r');
  }
}

}  // namespace hydrel::testing
