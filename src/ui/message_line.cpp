#include "ui/message_line.h"

#include <vector>

namespace hydrel {

namespace {
constexpr std::size_t kMaxText = 74;  // the frame (text + 4) fits in 80 columns
constexpr int kTop = 10, kBottom = 12, kTextRow = 11;
}  // namespace

void ShowMessageLine(Console& console, const std::string& text, int kind, bool wait) {
  const int row = console.CursorRow();
  const int col = console.CursorCol();
  const int frameAttr = kind == kMessageError ? 79 : 49;  // bright white on red; blue on cyan
  const int textAttr = kind == kMessageError ? 79 : 48;   // black on cyan for notices

  const std::string shown = text.size() > kMaxText ? text.substr(0, kMaxText) : text;
  const int length = static_cast<int>(shown.size());
  const int left = (80 - length - 4) / 2;  // never negative: length <= 74
  const int right = left + length + 3;

  const std::vector<std::uint16_t> saved = console.SaveRect(kTop, left, kBottom, right);
  console.MouseHide();
  console.ClearRect(kTop, left, kBottom, right, frameAttr);
  console.DrawBox(kTop, left, kBottom, right, 3, frameAttr);  // ╒═╕ │ ╘═╛
  console.PrintAt(shown, kTextRow, left + 2, textAttr);
  console.MouseShow();

  if (wait) {
    console.FlushKeys();  // a key typed before the message must not dismiss it
    console.WaitKey();
    console.RestoreRect(kTop, left, kBottom, right, saved);
  }
  console.SetCursor(row, col);
  console.ShowCursor(false);
}

}  // namespace hydrel
