// The terminal input decoder on a control sequence that never ends, arriving
// in reads of 4 KiB: the cost must grow linearly with its length.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/terminal_decoder.h"

namespace hydrel {
namespace {

void Endless(benchmark::State& state, char fill) {
  const std::string bytes = "\x1b[" + std::string(static_cast<std::size_t>(state.range(0)), fill);
  std::vector<InputEvent> out;
  for (auto _ : state) {
    InputDecoder d;
    out.clear();
    for (std::size_t i = 0; i < bytes.size(); i += 4096)
      d.Feed(std::string_view(bytes).substr(i, 4096), 0, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
  state.SetComplexityN(state.range(0));
}

void BM_EndlessDigits(benchmark::State& state) { Endless(state, '1'); }
void BM_EndlessSeparators(benchmark::State& state) { Endless(state, ';'); }
BENCHMARK(BM_EndlessDigits)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();
BENCHMARK(BM_EndlessSeparators)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();

}  // namespace
}  // namespace hydrel
