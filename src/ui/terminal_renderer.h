// Turns the virtual screen into terminal output: it keeps a copy of what the
// terminal shows and sends only the cells that changed, in runs, with a
// cursor move only where the terminal cursor is not already in place and an
// attribute change only where the attribute differs. One frame is one byte
// string (one write). Internal to the console layer.
#pragma once

#include <cstdint>
#include <string>

#include "ui/screen_buffer.h"

namespace hydrel {

enum class ColourMode { Mono, Ansi16, TrueColour };
enum class GlyphMode { Utf8, DecGraphics, Ascii };

struct RenderCaps {
  ColourMode colour = ColourMode::Ansi16;
  GlyphMode glyphs = GlyphMode::Utf8;
  bool syncOutput = false;    // the terminal knows mode 2026 (synchronized output)
  bool linuxConsole = false;  // cursor shapes by CSI ? n c instead of DECSCUSR
};

struct CursorView {
  int row = 1, col = 1;  // 1-based
  bool visible = true;
  int firstLine = 6, lastLine = 7;  // scan lines of the PC cursor
  bool operator==(const CursorView&) const = default;
};

class TerminalRenderer {
 public:
  explicit TerminalRenderer(RenderCaps caps = {});

  void SetCaps(const RenderCaps& caps);  // also forces a full repaint
  const RenderCaps& Caps() const { return caps_; }
  // The next frame clears the terminal and sends every cell (start, resize,
  // resume, or after anything else wrote to the terminal).
  void Invalidate();
  bool Valid() const { return valid_; }  // the terminal shows the last frame

  // Appends the bytes of the next frame to out; false (nothing appended) when
  // the terminal already shows cells and cursor.
  bool Frame(const CellGrid& cells, const CursorView& cursor, std::string& out);

  // The attribute change sequence for a PC attribute.
  static std::string Sgr(int attr, ColourMode mode);
  // The cursor shape sequence for scan lines first..last.
  static std::string CursorShapeSequence(int firstLine, int lastLine, bool linuxConsole);
  // The bytes that show one code-page byte (glyph mode Utf8 or Ascii; DEC
  // graphics need the renderer's charset state).
  static std::string Glyph(std::uint8_t code, GlyphMode mode);

 private:
  void MoveTo(std::string& out, int row, int col);
  void PutCell(std::string& out, const Cell& cell);

  RenderCaps caps_;
  CellGrid front_{};   // what the terminal shows
  bool valid_ = false; // front_ matches the terminal
  int termRow_ = 0, termCol_ = 0;  // terminal cursor, 0 = unknown
  int termAttr_ = -1;              // attribute in effect, -1 = unknown
  bool decShifted_ = false;        // G0 is the DEC special graphics set
  int shownVisible_ = -1;          // cursor visibility the terminal has, -1 unknown
  std::string shownShape_;         // the shape sequence last sent
};

}  // namespace hydrel
