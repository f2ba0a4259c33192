// Module BANNER: the title panel over a shaded screen, and the sweep that
// wipes the shade back over it.
#include "app/title_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/program.h"
#include "sheet/rounding.h"

namespace hydrel {

namespace {

constexpr char kLightShade = static_cast<char>(176);
constexpr int kBackgroundAttr = 15;  // bright white on black
constexpr int kPanelAttr = 25;       // bright blue on blue
constexpr int kFrameAttr = 28;       // bright red on blue
constexpr int kPanelTextAttr = 30;   // yellow on blue
constexpr int kDoubleLine = 2;
constexpr int kPanelLines = 21;

// INT: rounds down.
int Int(double x) { return static_cast<int>(std::floor(x)); }

int ClampColumn(int col) { return std::clamp(col, 1, kScreenCols); }

// Copies the saved cells of one rectangle back onto the screen.
class SavedScreen {
 public:
  SavedScreen(Console& con, const std::vector<std::uint16_t>& cells) : con_(con), cells_(cells) {}

  void Restore(int top, int left, int bottom, int right) {
    left = ClampColumn(left);
    right = ClampColumn(right);
    if (left > right || top > bottom) return;
    std::vector<std::uint16_t> part;
    part.reserve(static_cast<std::size_t>((bottom - top + 1) * (right - left + 1)));
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) part.push_back(Cell(r, c));
    }
    con_.MouseHide();
    con_.RestoreRect(top, left, bottom, right, part);
    con_.MouseShow();
  }

 private:
  std::uint16_t Cell(int row, int col) const {
    const std::size_t i = static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
    return i < cells_.size() ? cells_[i] : std::uint16_t{0x0720};
  }

  Console& con_;
  const std::vector<std::uint16_t>& cells_;
};

}  // namespace

PanelGeometry TitlePanelGeometry(const std::vector<std::string>& lines) {
  PanelGeometry g;
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int n = static_cast<int>(lines.size()) - 1;  // lines are numbered from 1
  g.width = static_cast<int>(longest) + 4;
  g.top = (kScreenRows - n) / 2;
  g.bottom = g.top + n;
  g.left = (kScreenCols - g.width) / 2;
  g.right = g.left + g.width;
  return g;
}

std::vector<std::string> TitlePanelLines(const Program& p) {
  std::vector<std::string> lines(kPanelLines + 1);
  lines[2] = p.ProgramName;
  lines[4] = p.TitleText;
  lines[5] = p.VersionText + " version.";
  lines[21] = "PRESS any KEY to CONTINUE";
  return lines;
}

int TitleLineColumn(const PanelGeometry& g, const std::string& line) {
  return RoundHalfEven(g.left + (g.width - static_cast<int>(line.size())) / 2.0);
}

void DrawTitlePanel(Program& p) {
  Console& con = p.con;
  const std::vector<std::string> lines = TitlePanelLines(p);
  const PanelGeometry g = TitlePanelGeometry(lines);
  con.ClearRect(g.top, g.left, g.bottom, g.right, kPanelAttr);
  con.DrawBox(g.top, g.left, g.bottom, g.right, kDoubleLine, kFrameAttr);
  for (int i = 1; i <= kPanelLines; ++i) {
    if (lines[i].empty()) continue;
    // Line 21 lands on the bottom edge: the prompt is set into the frame.
    con.PrintAt(lines[i], g.top + i, TitleLineColumn(g, lines[i]), kPanelTextAttr);
  }
}

void TitleScreen(Program& p) {
  Console& con = p.con;
  con.ShowCursor(false);
  const std::string shade(kScreenCols, kLightShade);
  for (int row = 1; row <= kScreenRows; ++row) con.PrintAt(shade, row, 1, kBackgroundAttr);
  const std::vector<std::uint16_t> saved = con.SaveRect(1, 1, kScreenRows, kScreenCols);

  DrawTitlePanel(p);

  con.FlushKeys();  // a key pressed while the panel was drawn does not count
  con.WaitKey();
  SweepRestore(p, saved);
  con.ClearScreen();
}

// Seven phases sweep clockwise about the middle of the screen (columns 39
// and 40, rows 12 and 13) from 12 o'clock. The slopes are single precision,
// so the strip ends fall where they always have; columns are kept on screen.
void SweepRestore(Program& p, const std::vector<std::uint16_t>& saved) {
  SavedScreen screen(p.con, saved);
  auto slope = [](int numerator, int denominator) {
    return static_cast<double>(static_cast<float>(numerator) / static_cast<float>(denominator));
  };

  for (int e = 40; e <= 80; e += 8) {  // 12 o'clock towards 1:30, one row per strip
    const double s = slope(e - 40, 12);
    for (int b = 1; b <= 12; ++b) screen.Restore(b, 40, b, Int((13 - b) * s) + 40);
  }
  for (int r = 2; r <= 12; ++r) {  // down the right half of the top
    const double s = slope(40, 13 - r);
    for (int b = r; b <= 12; ++b) screen.Restore(1, 40, b, std::min(80, Int((13 - b) * s) + 40));
  }
  for (int r = 13; r <= 25; ++r) {  // 3 o'clock downwards
    const double s = slope(40, r - 12);
    for (int b = 13; b <= r; ++b) screen.Restore(b, std::min(80, Int((b - 12) * s) + 40), b, 80);
  }
  for (int e = 73; e >= 1; e -= 8) {  // along the bottom edge to 6 o'clock and on
    const double s = slope(e - 39, 13);
    for (int b = 13; b <= 25; ++b) screen.Restore(b, Int((b - 12) * s) + 39, b, 80);
  }
  for (int r = 24; r >= 13; --r) {  // up the left half of the bottom
    const double s = slope(39, r - 12);
    for (int b = 13; b <= r; ++b) screen.Restore(b, std::max(1, 39 - Int((b - 12) * s)), b, 39);
  }
  for (int r = 12; r >= 1; --r) {  // 9 o'clock upwards
    const double s = slope(39, r - 13);
    for (int b = 12; b >= r; --b) screen.Restore(b, 1, b, std::max(1, 39 - Int((b - 13) * s)));
  }
  for (int e = 8; e <= 40; e += 8) {  // along the top edge back to 12 o'clock
    const double s = slope(39 - e, 12);
    for (int b = 1; b <= 12; ++b) screen.Restore(b, 1, b, 39 - Int((13 - b) * s));
  }
}

}  // namespace hydrel
