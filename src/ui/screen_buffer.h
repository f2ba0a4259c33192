// The screen every console holds and the widgets draw on: 80 x 25 cells of
// {code-page byte, attribute}, the cursor and the current colour. Every write
// and rectangle service is clipped to the screen, so nothing can save,
// restore or paint outside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hydrel {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

using CellGrid = std::array<Cell, kScreenRows * kScreenCols>;

class ScreenBuffer {
 public:
  ScreenBuffer();

  // PC colour arithmetic: fg 0..15, 16..31 = the same with blink; bg 0..7.
  static int CombineColour(int fg, int bg);

  // The services of Console, same meaning (rows and columns 1-based).
  void PrintAt(std::string_view text, int row, int col, int attr);
  std::string ReadScreen(int row, int col, int length) const;  // clipped to the row
  int CellAttr(int row, int col) const;    // 7 outside the screen
  char CellChar(int row, int col) const;   // ' ' outside the screen
  void ClearRect(int top, int left, int bottom, int right, int attr);
  void PaintRect(int top, int left, int bottom, int right, int attr);
  void DrawBox(int top, int left, int bottom, int right, int style, int attr);
  std::vector<std::uint16_t> SaveRect(int top, int left, int bottom, int right) const;
  void RestoreRect(int top, int left, int bottom, int right,
                   const std::vector<std::uint16_t>& cells);
  void SetColour(int fg, int bg);
  int CurrentAttr() const { return currentAttr_; }
  void ClearScreen();

  void SetCursor(int row, int col);  // clamped to the screen
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorShape(int firstLine, int lastLine);
  void CursorShape(int& firstLine, int& lastLine) const;

  // Direct access for renderers and tests.
  const CellGrid& Cells() const { return cells_; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  // 80 code-page bytes of a row (1-based), empty outside the screen.
  std::string Row(int row) const;
  // Bumped by every change of a cell, so a renderer can skip an unchanged frame.
  std::uint64_t Version() const { return version_; }

  static bool OnScreen(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  }

 private:
  static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  void Put(int row, int col, std::uint8_t ch, int attr);  // clipped; attr 255 keeps

  CellGrid cells_{};
  int currentAttr_ = 7;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;
  int cursorFirst_ = 6, cursorLast_ = 7;
  std::uint64_t version_ = 0;
};

}  // namespace hydrel
