// The PC code page on a terminal: the glyph of each of the 256 byte values,
// and stand-ins for terminals without Unicode. The glyph table is the one
// table of the code page: the sheet layer converts its texts by it too.
#pragma once

#include <cstdint>
#include <string>

namespace hydrel {

// The Unicode character a code-page byte shows as (0, 32 and 255 are blanks).
char32_t CodePageGlyph(std::uint8_t code);
// The DEC special-graphics letter that draws the byte ('q' for a horizontal
// line, 'l' for a top-left corner, ...), or '\0' when it has none. Double
// lines come out single.
char DecGraphic(std::uint8_t code);
// A printable ASCII character that stands for the byte.
char AsciiStandIn(std::uint8_t code);

void AppendUtf8(std::string& out, char32_t cp);

}  // namespace hydrel
