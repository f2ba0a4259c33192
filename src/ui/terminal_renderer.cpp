#include "ui/terminal_renderer.h"

#include "ui/code_page.h"

namespace hydrel {

namespace {

// PC colour number -> ANSI colour number (the PC has blue in bit 0, ANSI red).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA palette, for terminals that take 24-bit colour.
constexpr std::uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Unchanged cells between two changed runs that are rewritten rather than
// skipped: a cursor move costs about as much as three cells.
constexpr int kMergeGap = 3;

void AppendInt(std::string& out, int v) { out += std::to_string(v); }

void AppendRgb(std::string& out, int which, std::uint32_t rgb) {
  out += which == 0 ? ";38;2;" : ";48;2;";
  AppendInt(out, static_cast<int>((rgb >> 16) & 0xFF));
  out += ';';
  AppendInt(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  AppendInt(out, static_cast<int>(rgb & 0xFF));
}

}  // namespace

TerminalRenderer::TerminalRenderer(RenderCaps caps) : caps_(caps) {}

void TerminalRenderer::SetCaps(const RenderCaps& caps) {
  caps_ = caps;
  Invalidate();
}

void TerminalRenderer::Invalidate() {
  valid_ = false;
  termRow_ = termCol_ = 0;
  termAttr_ = -1;
  shownVisible_ = -1;
  shownShape_.clear();
}

std::string TerminalRenderer::Sgr(int attr, ColourMode mode) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = (attr & 128) != 0;
  std::string out = "\x1b[0";
  switch (mode) {
    case ColourMode::Ansi16:
      out += ';';
      AppendInt(out, fg < 8 ? 30 + kAnsi[fg] : 90 + kAnsi[fg - 8]);
      out += ';';
      AppendInt(out, 40 + kAnsi[bg]);
      break;
    case ColourMode::TrueColour:
      AppendRgb(out, 0, kVga[fg]);
      AppendRgb(out, 1, kVga[bg]);
      break;
    case ColourMode::Mono: {
      // As a monochrome adapter shows them: light background = reverse video,
      // blue on black = underline, bright foreground = bold.
      bool reverse = bg == 7 || (bg != 0 && (fg & 7) == 0);
      if (fg & 8) out += ";1";
      if (!reverse && (fg & 7) == 1) out += ";4";
      if (reverse) out += ";7";
      if (!reverse && fg == 0) out += ";8";  // black on black: hidden
      break;
    }
  }
  if (blink) out += ";5";
  out += 'm';
  return out;
}

std::string TerminalRenderer::CursorShapeSequence(int firstLine, int lastLine, bool linuxConsole) {
  int lines = lastLine - firstLine + 1;
  if (lines < 1) lines = 1;
  if (linuxConsole) {
    // By the share of the cell the PC cursor covers (8 scan lines on a colour
    // adapter, 14 on a monochrome one): 2 underline, 3 lower third, 4 lower
    // half, 5 two thirds, 6 full block.
    int cell = lastLine > 7 ? 14 : 8;
    int n = lines < 3 ? 2 : lines * 3 <= cell ? 3 : lines * 2 <= cell ? 4 : lines * 3 <= cell * 2 ? 5 : 6;
    return "\x1b[?" + std::to_string(n) + "c";
  }
  return lines >= 3 ? "\x1b[1 q" : "\x1b[3 q";  // blinking block / blinking underline
}

std::string TerminalRenderer::Glyph(std::uint8_t code, GlyphMode mode) {
  std::string out;
  if (mode == GlyphMode::Utf8) {
    AppendUtf8(out, CodePageGlyph(code));
  } else {
    out.push_back(AsciiStandIn(code));
  }
  return out;
}

void TerminalRenderer::MoveTo(std::string& out, int row, int col) {
  if (termRow_ == row && termCol_ == col) return;
  out += "\x1b[";
  if (row != 1 || col != 1) AppendInt(out, row);
  if (col != 1) {
    out += ';';
    AppendInt(out, col);
  }
  out += 'H';
  termRow_ = row;
  termCol_ = col;
}

void TerminalRenderer::PutCell(std::string& out, const Cell& cell) {
  if (cell.attr != termAttr_) {
    out += Sgr(cell.attr, caps_.colour);
    termAttr_ = cell.attr;
  }
  switch (caps_.glyphs) {
    case GlyphMode::Utf8:
      AppendUtf8(out, CodePageGlyph(cell.ch));
      break;
    case GlyphMode::Ascii:
      out.push_back(AsciiStandIn(cell.ch));
      break;
    case GlyphMode::DecGraphics: {
      char dec = DecGraphic(cell.ch);
      if (dec != '\0') {
        if (!decShifted_) out += "\x1b(0";
        decShifted_ = true;
        out.push_back(dec);
      } else {
        if (decShifted_) out += "\x1b(B";
        decShifted_ = false;
        out.push_back(AsciiStandIn(cell.ch));
      }
      break;
    }
  }
  // Autowrap is off: after the last column the cursor stays on it.
  if (termCol_ < kScreenCols) {
    ++termCol_;
  } else {
    termRow_ = termCol_ = 0;
  }
}

bool TerminalRenderer::Frame(const CellGrid& cells, const CursorView& cursor, std::string& out) {
  std::string body;
  bool full = !valid_;
  if (full) {
    body += "\x1b[0m\x1b[H\x1b[2J";
    termRow_ = termCol_ = 1;
    termAttr_ = -1;
    if (decShifted_) body += "\x1b(B";
    decShifted_ = false;
  }
  for (int r = 1; r <= kScreenRows; ++r) {
    const int base = (r - 1) * kScreenCols;
    int c = 0;
    while (c < kScreenCols) {
      if (!full && cells[base + c] == front_[base + c]) {
        ++c;
        continue;
      }
      // A run from c: extend over changed cells and over short unchanged gaps.
      int end = c;  // last changed cell of the run (0-based)
      for (int k = c + 1; k < kScreenCols && k - end <= kMergeGap + 1; ++k) {
        if (full || cells[base + k] != front_[base + k]) end = k;
      }
      MoveTo(body, r, c + 1);
      for (int k = c; k <= end; ++k) {
        PutCell(body, cells[base + k]);
        front_[base + k] = cells[base + k];
      }
      c = end + 1;
    }
  }
  if (decShifted_) {
    body += "\x1b(B";
    decShifted_ = false;
  }
  valid_ = true;

  std::string shape = CursorShapeSequence(cursor.firstLine, cursor.lastLine, caps_.linuxConsole);
  bool drew = !body.empty();
  bool needShape = cursor.visible && shape != shownShape_;
  bool needMove = cursor.visible && (termRow_ != cursor.row || termCol_ != cursor.col);
  bool needVisibility = shownVisible_ != (cursor.visible ? 1 : 0);
  if (!drew && !needShape && !needMove && !needVisibility) return false;

  bool hideWhileDrawing = drew && !caps_.syncOutput && shownVisible_ != 0;
  if (caps_.syncOutput && drew) out += "\x1b[?2026h";
  if (hideWhileDrawing) {
    out += "\x1b[?25l";
    shownVisible_ = 0;
  }
  out += body;
  if (cursor.visible) {
    MoveTo(out, cursor.row, cursor.col);
    if (needShape) {
      out += shape;
      shownShape_ = shape;
    }
    if (shownVisible_ != 1) out += "\x1b[?25h";
    shownVisible_ = 1;
  } else if (shownVisible_ != 0) {
    out += "\x1b[?25l";
    shownVisible_ = 0;
  }
  if (caps_.syncOutput && drew) out += "\x1b[?2026l";
  return true;
}

}  // namespace hydrel
