// Rows per second of the line-list batch: 100,000 generated liquid rows and
// 100,000 generated two-phase rows, first through the row calculation and
// formatting alone (fields already split, output row built in memory), then
// through the whole batch with CSV reading and writing (in memory).
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <streambuf>

#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/line_sheet.h"

namespace hydrel::cli {
namespace {

constexpr int kRows = 100000;
constexpr double kPipes[] = {0.824, 1.049, 1.61, 2.067, 3.068, 4.026, 6.065, 7.981, 10.02, 11.938};

std::string Number(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

struct List {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::string csv;
};

List Generate(const char* caseName) {
  std::mt19937_64 rng(42);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto pipe = [&] { return kPipes[std::uniform_int_distribution<int>(0, 9)(rng)]; };
  List list;
  const bool liquid = std::string_view(caseName) == "liquid";
  list.header = liquid ? std::vector<std::string>{"line-description", "volume-flow-rate",
                                                  "pipe-diameter", "specific-gravity",
                                                  "liquid-viscosity"}
                       : std::vector<std::string>{"line-description", "liquid-mass-flow-rate",
                                                  "vapour-mass-flow-rate", "liquid-density",
                                                  "vapour-density", "liquid-viscosity",
                                                  "vapour-viscosity", "pipe-diameter",
                                                  "surface-tension"};
  for (int i = 0; i < kRows; ++i) {
    std::vector<std::string> r = {"L-" + std::to_string(10000 + i)};
    if (liquid) {
      r.push_back(Number(uniform(10, 5000), 1));
      r.push_back(Number(pipe(), 4));
      r.push_back(Number(uniform(0.6, 1.2), 4));
      r.push_back(Number(uniform(0.2, 50), 4));
    } else {
      r.push_back(Number(uniform(1000, 100000), 1));
      r.push_back(Number(uniform(100, 20000), 1));
      r.push_back(Number(uniform(40, 65), 4));
      r.push_back(Number(uniform(0.05, 5), 4));
      r.push_back(Number(uniform(0.1, 10), 4));
      r.push_back(Number(uniform(0.008, 0.03), 4));
      r.push_back(Number(pipe(), 4));
      r.push_back(Number(uniform(5, 75), 1));
    }
    list.rows.push_back(std::move(r));
  }
  auto line = [&](const std::vector<std::string>& fields) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (k) list.csv.push_back(',');
      AppendCsvField(list.csv, fields[k]);
    }
    list.csv.push_back('\n');
  };
  line(list.header);
  for (const auto& r : list.rows) line(r);
  return list;
}

const List& ListOf(const char* caseName) {
  static const List liquid = Generate("liquid");
  static const List twoPhase = Generate("two-phase");
  return std::string_view(caseName) == "liquid" ? liquid : twoPhase;
}

// Calculation and formatting: checks, flow case, result texts, output row.
void BM_RowsCalculated(benchmark::State& state, const char* caseName) {
  const List& list = ListOf(caseName);
  const LineSettings settings = DefaultSettings(kImperial);
  const BatchColumns columns(*FindCliCase(caseName), kImperial, list.header);
  BatchTable table(columns, settings);
  std::vector<std::vector<std::string_view>> views;
  for (const auto& row : list.rows) views.emplace_back(row.begin(), row.end());
  std::string out;
  out.reserve(1 << 20);
  long failed = 0;
  for (auto _ : state) {
    for (const auto& fields : views) {
      if (!table.AppendCsvRow({fields, fields.size()}, out)) ++failed;
      if (out.size() > (1 << 19)) out.clear();
    }
    benchmark::DoNotOptimize(out);
  }
  if (failed) state.SkipWithError("a generated row failed");
  state.SetItemsProcessed(state.iterations() * static_cast<long>(list.rows.size()));
}

// Discards what is written, so that only the batch's own work is timed.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int overflow(int c) override { return c; }
};

// The whole batch: CSV text in, CSV text out; range(0) is the number of
// threads (0: as many as the batch takes by itself).
void BM_BatchCsv(benchmark::State& state, const char* caseName) {
  const List& list = ListOf(caseName);
  const LineSettings settings = DefaultSettings(kImperial);
  NullBuffer sink;
  std::ostream out(&sink), err(&sink);
  for (auto _ : state) {
    std::istringstream in(list.csv);
    if (RunBatch(*FindCliCase(caseName), settings, BatchFormat::Csv, in, out, err, nullptr,
                 static_cast<int>(state.range(0))) != 0) {
      state.SkipWithError("the batch failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(list.rows.size()));
}

BENCHMARK_CAPTURE(BM_RowsCalculated, liquid, "liquid")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RowsCalculated, two_phase, "two-phase")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchCsv, liquid, "liquid")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchCsv, two_phase, "two-phase")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hydrel::cli
