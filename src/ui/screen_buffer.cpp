#include "ui/screen_buffer.h"

#include <algorithm>

namespace hydrel {

int ScreenBuffer::CombineColour(int fg, int bg) {
  int attr = (fg & 15) + 16 * (bg & 7);
  if (fg >= 16) attr += 128;
  return attr;
}

ScreenBuffer::ScreenBuffer() = default;

void ScreenBuffer::Put(int row, int col, std::uint8_t ch, int attr) {
  if (!OnScreen(row, col)) return;
  Cell& cell = cells_[Index(row, col)];
  Cell next{ch, attr == 255 ? cell.attr : static_cast<std::uint8_t>(attr)};
  if (next != cell) {
    cell = next;
    ++version_;
  }
}

void ScreenBuffer::PrintAt(std::string_view text, int row, int col, int attr) {
  if (row < 1 || row > kScreenRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c > kScreenCols) break;
    Put(row, c, static_cast<std::uint8_t>(text[i]), attr);
  }
}

std::string ScreenBuffer::ReadScreen(int row, int col, int length) const {
  std::string out;
  if (row < 1 || row > kScreenRows || length <= 0) return out;
  for (int c = col; c < col + length && c <= kScreenCols; ++c) {
    if (c >= 1) out.push_back(static_cast<char>(At(row, c).ch));
  }
  return out;
}

int ScreenBuffer::CellAttr(int row, int col) const {
  return OnScreen(row, col) ? At(row, col).attr : 7;
}

char ScreenBuffer::CellChar(int row, int col) const {
  return OnScreen(row, col) ? static_cast<char>(At(row, col).ch) : ' ';
}

void ScreenBuffer::ClearRect(int top, int left, int bottom, int right, int attr) {
  for (int r = std::max(top, 1); r <= std::min(bottom, kScreenRows); ++r)
    for (int c = std::max(left, 1); c <= std::min(right, kScreenCols); ++c) Put(r, c, ' ', attr);
}

void ScreenBuffer::PaintRect(int top, int left, int bottom, int right, int attr) {
  for (int r = std::max(top, 1); r <= std::min(bottom, kScreenRows); ++r)
    for (int c = std::max(left, 1); c <= std::min(right, kScreenCols); ++c)
      Put(r, c, At(r, c).ch, attr);
}

void ScreenBuffer::DrawBox(int top, int left, int bottom, int right, int style, int attr) {
  if (bottom < top || right < left) return;
  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
  static constexpr std::uint8_t kStyles[4][6] = {
      {196, 179, 218, 191, 192, 217},
      {205, 186, 201, 187, 200, 188},
      {205, 179, 213, 184, 212, 190},
      {196, 186, 214, 183, 211, 189},
  };
  std::uint8_t ch[6];
  if (style >= 1 && style <= 4) {
    std::copy(std::begin(kStyles[style - 1]), std::end(kStyles[style - 1]), ch);
  } else {
    std::fill(std::begin(ch), std::end(ch), static_cast<std::uint8_t>(style));
  }
  for (int c = left + 1; c < right; ++c) {
    Put(top, c, ch[0], attr);
    Put(bottom, c, ch[0], attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    Put(r, left, ch[1], attr);
    Put(r, right, ch[1], attr);
  }
  Put(top, left, ch[2], attr);
  Put(top, right, ch[3], attr);
  Put(bottom, left, ch[4], attr);
  Put(bottom, right, ch[5], attr);
}

std::vector<std::uint16_t> ScreenBuffer::SaveRect(int top, int left, int bottom,
                                                  int right) const {
  std::vector<std::uint16_t> out;
  if (bottom < top || right < left) return out;
  out.reserve(static_cast<std::size_t>(bottom - top + 1) * static_cast<std::size_t>(right - left + 1));
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      Cell cell = OnScreen(r, c) ? At(r, c) : Cell{};
      out.push_back(static_cast<std::uint16_t>(cell.ch | (cell.attr << 8)));
    }
  return out;
}

void ScreenBuffer::RestoreRect(int top, int left, int bottom, int right,
                               const std::vector<std::uint16_t>& cells) {
  std::size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c, ++i) {
      if (i >= cells.size()) return;
      Put(r, c, static_cast<std::uint8_t>(cells[i] & 0xFF), (cells[i] >> 8) & 0xFF);
    }
}

void ScreenBuffer::SetColour(int fg, int bg) { currentAttr_ = CombineColour(fg, bg); }

void ScreenBuffer::ClearScreen() {
  ClearRect(1, 1, kScreenRows, kScreenCols, currentAttr_ == 255 ? 7 : currentAttr_);
  cursorRow_ = 1;
  cursorCol_ = 1;
}

void ScreenBuffer::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorCol_ = std::clamp(col, 1, kScreenCols);
}

void ScreenBuffer::SetCursorShape(int firstLine, int lastLine) {
  cursorFirst_ = firstLine;
  cursorLast_ = lastLine;
}

void ScreenBuffer::CursorShape(int& firstLine, int& lastLine) const {
  firstLine = cursorFirst_;
  lastLine = cursorLast_;
}

std::string ScreenBuffer::Row(int row) const { return ReadScreen(row, 1, kScreenCols); }

}  // namespace hydrel
