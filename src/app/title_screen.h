// Module BANNER: the title panel and its clockwise sweep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hydrel {

struct Program;

// Shows the panel over a shaded screen and waits for a key; returns with
// the screen cleared in the current text colour.
void TitleScreen(Program& p);
// Puts the saved 80 x 25 cells back strip by strip, clockwise from 12 o'clock.
void SweepRestore(Program& p, const std::vector<std::uint16_t>& saved);

// The panel's frame, from its lines (numbered from 1) and the longest one.
struct PanelGeometry {
  int width = 0, top = 0, bottom = 0, left = 0, right = 0;
};
PanelGeometry TitlePanelGeometry(const std::vector<std::string>& lines);
std::vector<std::string> TitlePanelLines(const Program& p);
// The column where a panel line starts, centred in the panel.
int TitleLineColumn(const PanelGeometry& g, const std::string& line);
void DrawTitlePanel(Program& p);

}  // namespace hydrel
