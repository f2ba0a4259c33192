// Time per calculation of the friction factor, of each flow case alone, and of
// each flow case with its results published as the sheet shows them.
#include <benchmark/benchmark.h>

#include "calc/flow_cases.h"
#include "sheet/flow_sheet.h"
#include "units/catalogue.h"

namespace hydrel {
namespace {

const double kRoughness = static_cast<double>(0.00015f);
const double kPatm = static_cast<double>(14.7f);

IsothermalInput Gas(double w, double d, double gauge) {
  return {w, d, gauge, 100, 20, 0.012, 1, 1.3, 500};
}

void BM_SolveFrictionFactor(benchmark::State& state) {
  double re = 100000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(re);
    benchmark::DoNotOptimize(SolveFrictionFactor(4, re, kRoughness));
  }
}
BENCHMARK(BM_SolveFrictionFactor);

template <typename Fn>
void RunCase(benchmark::State& state, Fn fn) {
  for (auto _ : state) benchmark::DoNotOptimize(fn());
}

void BM_NonCompressibleVapour(benchmark::State& s) {
  NonCompressibleVapourInput in{10000, 4.026, 0.5, 0.012};
  RunCase(s, [&] { benchmark::DoNotOptimize(in); return CalcNonCompressibleVapour(in, kRoughness); });
}
void BM_Liquid(benchmark::State& s) {
  LiquidInput in{100, 2.067, 1, 1};
  RunCase(s, [&] { benchmark::DoNotOptimize(in); return CalcLiquid(in, kRoughness); });
}
void BM_IsothermalUpstream(benchmark::State& s) {
  IsothermalInput in = Gas(10000, 4.026, 50);
  RunCase(s, [&] { benchmark::DoNotOptimize(in); return CalcIsothermalUpstream(in, kRoughness, kPatm); });
}
void BM_IsothermalDownstream(benchmark::State& s) {
  IsothermalInput in = Gas(10000, 4.026, 0);
  RunCase(s, [&] { benchmark::DoNotOptimize(in); return CalcIsothermalDownstream(in, kRoughness, kPatm); });
}
void BM_TwoPhase(benchmark::State& s) {
  TwoPhaseInput in{50000, 5000, 62.4, 0.5, 1, 0.012, 4.026, 70};
  RunCase(s, [&] { benchmark::DoNotOptimize(in); return CalcTwoPhase(in, kRoughness); });
}
BENCHMARK(BM_NonCompressibleVapour);
BENCHMARK(BM_Liquid);
BENCHMARK(BM_IsothermalUpstream);
BENCHMARK(BM_IsothermalDownstream);
BENCHMARK(BM_TwoPhase);

// The whole sheet layer: calculation, conversion, mask formatting, additions.
void BM_Sheet(benchmark::State& state, FlowCaseId id, std::array<double, kFlowMaxInputLines + 1> v) {
  const Catalogue& cat = StandardCatalogue();
  FlowSheetResults out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    CalculateFlowSheet(id, v, kRoughness, kPatm, kImperial, cat, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK_CAPTURE(BM_Sheet, NonCompressibleVapour, FlowCaseId::NonCompressibleVapour,
                  {0, 0, 10000, 4.026, 0.5, 0.012});
BENCHMARK_CAPTURE(BM_Sheet, Liquid, FlowCaseId::Liquid, {0, 0, 100, 2.067, 1, 1});
BENCHMARK_CAPTURE(BM_Sheet, IsothermalUpstream, FlowCaseId::IsothermalUpstream,
                  {0, 0, 10000, 4.026, 50, 100, 20, 0.012, 1, 1.3, 500});
BENCHMARK_CAPTURE(BM_Sheet, IsothermalDownstream, FlowCaseId::IsothermalDownstream,
                  {0, 0, 10000, 4.026, 0, 100, 20, 0.012, 1, 1.3, 500});
BENCHMARK_CAPTURE(BM_Sheet, TwoPhase, FlowCaseId::TwoPhase,
                  {0, 0, 50000, 5000, 62.4, 0.5, 1, 0.012, 4.026, 70});

}  // namespace
}  // namespace hydrel
