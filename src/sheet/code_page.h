// Text in the PC code page (the catalogue's and the sheet's) as UTF-8, by the
// same glyph table the screen shows (byte 255 is a plain blank there).
#pragma once

#include <string>
#include <string_view>

namespace hydrel {

std::string PcToUtf8(std::string_view text);

}  // namespace hydrel
