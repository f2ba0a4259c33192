// The title panel and its clockwise sweep.
#pragma once

#include <cstdint>
#include <vector>

namespace hydrel {

struct Program;

void TitleScreen(Program& p);
void SweepRestore(Program& p, const std::vector<std::uint16_t>& saved);

}  // namespace hydrel
