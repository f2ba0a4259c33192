// The terminal renderer: cost and bytes of a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/screen_buffer.h"
#include "ui/terminal_renderer.h"

namespace hydrel {
namespace {

CursorView Hidden() {
  CursorView v;
  v.visible = false;
  return v;
}

void MenuScreen(ScreenBuffer& s) {
  s.ClearRect(1, 1, 25, 80, 31);
  s.PrintAt(std::string(80, ' '), 1, 1, 112);
  s.PrintAt("  Vapour    Liquid    Multi Phase    Units    Exit", 1, 1, 112);
  s.DrawBox(2, 3, 9, 45, 1, 112);
}

// A highlight moving between two 20-cell choices: two spans change per frame.
void BM_MenuMove(benchmark::State& state) {
  ScreenBuffer s;
  MenuScreen(s);
  TerminalRenderer r;
  std::string out;
  r.Frame(s.Cells(), Hidden(), out);
  int row = 3;
  std::size_t bytes = 0;
  for (auto _ : state) {
    s.PaintRect(row, 4, row, 23, 112);
    row = row == 3 ? 4 : 3;
    s.PaintRect(row, 4, row, 23, 7);
    out.clear();
    r.Frame(s.Cells(), Hidden(), out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MenuMove);

void BM_UnchangedFrame(benchmark::State& state) {
  ScreenBuffer s;
  MenuScreen(s);
  TerminalRenderer r;
  std::string out;
  r.Frame(s.Cells(), Hidden(), out);
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(r.Frame(s.Cells(), Hidden(), out));
  }
}
BENCHMARK(BM_UnchangedFrame);

void BM_FullRepaint(benchmark::State& state) {
  ScreenBuffer s;
  MenuScreen(s);
  TerminalRenderer r;
  std::string out;
  for (auto _ : state) {
    r.Invalidate();
    out.clear();
    r.Frame(s.Cells(), Hidden(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullRepaint);

}  // namespace
}  // namespace hydrel
