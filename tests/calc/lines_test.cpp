// The side-by-side functions against one call per line, bit for bit.
#include "calc/fixed_point.h"
#include "calc/flow_cases.h"
#include "calc/side_by_side.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace hydrel {
namespace {

const double kRoughness = static_cast<double>(0.00015f);  // ft
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Mostly values of real lines, spread over a few decades around `typical`;
// now and then one that no real line has.
struct Draw {
  std::mt19937_64 rng{2026};
  double operator()(double typical) {
    static constexpr double kOdd[] = {0, -0.0, -1, kNaN, kInf, -kInf, 1e300, 1e-300, 2999.5};
    if (std::uniform_int_distribution<int>(0, 39)(rng) == 0)
      return kOdd[std::uniform_int_distribution<std::size_t>(0, std::size(kOdd) - 1)(rng)];
    return typical * std::pow(10.0, std::uniform_real_distribution<double>(-1.5, 1.5)(rng));
  }
};

// Two results are the same when every number has the same bits.
std::string Differences(const std::vector<std::pair<const char*, double>>& a,
                        const std::vector<std::pair<const char*, double>>& b) {
  std::string out;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i].second) != std::bit_cast<std::uint64_t>(b[i].second))
      out += std::string(" ") + a[i].first;
  return out;
}

std::vector<std::pair<const char*, double>> Fields(const FrictionResult& f) {
  return {{"regime", static_cast<double>(f.regime)},
          {"f", f.f},
          {"friction rounds", f.rounds},
          {"friction converged", f.converged}};
}
std::vector<std::pair<const char*, double>> With(const FrictionResult& f, bool ok,
                                                 std::vector<std::pair<const char*, double>> v) {
  auto fr = Fields(f);
  v.insert(v.end(), fr.begin(), fr.end());
  v.push_back({"ok", ok});
  return v;
}
std::vector<std::pair<const char*, double>> Fields(const NonCompressibleVapourResult& r) {
  return With(
      r.friction, r.ok,
      {{"reynolds", r.reynolds}, {"pressureDrop", r.pressureDrop}, {"velocity", r.velocity}});
}
std::vector<std::pair<const char*, double>> Fields(const LiquidResult& r) {
  return With(r.friction, r.ok,
              {{"kinematicViscosity", r.kinematicViscosity},
               {"reynolds", r.reynolds},
               {"pressureDrop", r.pressureDrop},
               {"velocity", r.velocity},
               {"density", r.density}});
}
std::vector<std::pair<const char*, double>> Fields(const TwoPhaseResult& r) {
  return With(r.friction, r.ok,
              {{"lambda", r.lambda},
               {"psi", r.psi},
               {"area", r.area},
               {"bakerX", r.bakerX},
               {"bakerY", r.bakerY},
               {"vapourFlow", r.vapourFlow},
               {"liquidFlow", r.liquidFlow},
               {"vapourFraction", r.vapourFraction},
               {"mixtureVelocity", r.mixtureVelocity},
               {"froude", r.froude},
               {"liquidFraction", r.liquidFraction},
               {"massFraction", r.massFraction},
               {"massFlux", r.massFlux},
               {"z", r.z},
               {"flowParameter", r.flowParameter},
               {"holdUp", r.holdUp},
               {"voidFraction", r.voidFraction},
               {"rounds", r.rounds},
               {"holdUpConverged", r.holdUpConverged},
               {"inPlaceDensity", r.inPlaceDensity},
               {"averageDensity", r.averageDensity},
               {"frictionRatio", r.frictionRatio},
               {"homogeneousDensity", r.homogeneousDensity},
               {"homogeneousViscosity", r.homogeneousViscosity},
               {"beta", r.beta},
               {"reynolds", r.reynolds},
               {"pressureDrop", r.pressureDrop}});
}

// Every prefix of the list, of the sizes that fill the lanes partly, once,
// and many times over, computed side by side into results that still hold
// another line's numbers, must equal one call per line.
template <typename In, typename Out, typename One, typename Lines>
void ExpectSameAsOneByOne(const std::vector<In>& list, One one, Lines lines) {
  std::vector<Out> each(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) each[i] = one(list[i], kRoughness);
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                 std::size_t{17}, list.size()}) {
    std::vector<Out> out(size, each.empty() ? Out{} : each.back());
    lines(std::span<const In>(list.data(), size), kRoughness, std::span<Out>(out));
    for (std::size_t i = 0; i < size; ++i) {
      const std::string diff = Differences(Fields(each[i]), Fields(out[i]));
      ASSERT_EQ(diff, "") << "line " << i << " of " << size;
    }
  }
}

// Synthetic runs taking turns in three lanes: each ends as the loop run
// alone ends, whatever ran in its lane before (a hash-set history included),
// and every line is finished exactly once.
TEST(SideBySideLines, RepeatRunsInLanesEndAsAlone) {
  struct Run {
    int lead, length;  // values before the cycle, values in it
    int limit;         // round bound
    int nanAt;         // the value of this round is not a number (0: none)
  };
  const std::vector<Run> runs = {
      {700, 2500, 10000, 0}, {0, 5, 10000, 0}, {2, 31, 10000, 0},  {10, 40, 10000, 0},
      {0, 200, 100, 0},      {3, 5, 0, 0},     {0, 1, 10000, 0},   {5, 100, 10000, 7},
      {40, 2000, 10000, 0},  {1, 2, 10000, 0}, {0, 50, 10000, 40}, {30, 3, 10000, 0},
  };
  auto next = [](const Run& c, double x) {
    const int n = static_cast<int>(x) + 1;
    if (n == c.nanAt) return kNaN;
    return static_cast<double>(n < c.lead + c.length ? n : c.lead);
  };
  for (std::size_t size = 0; size <= runs.size(); ++size) {
    struct Lane {
      RepeatRun run;
      const Run* c = nullptr;
    };
    std::vector<FixedPointResult> got(size);
    std::vector<int> ends(size, 0);
    RunSideBySide<3, Lane>(
        size,
        [&](Lane& lane, std::size_t i) {
          lane.c = &runs[i];
          lane.run.Start(0, runs[i].limit);
          return lane.run.Running();
        },
        [&](Lane& lane) {
          lane.run.Advance(next(*lane.c, lane.run.Value()));
          return lane.run.Running();
        },
        [&](const Lane& lane, std::size_t i) {
          got[i] = lane.run.Result();
          ++ends[i];
        });
    for (std::size_t i = 0; i < size; ++i) {
      const Run& c = runs[i];
      const FixedPointResult alone =
          IterateUntilRepeat(0, c.limit, [&](double x) { return next(c, x); });
      EXPECT_EQ(ends[i], 1) << i;
      EXPECT_EQ(got[i].rounds, alone.rounds) << i;
      EXPECT_EQ(got[i].converged, alone.converged) << i;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got[i].value),
                std::bit_cast<std::uint64_t>(alone.value))
          << i;
    }
  }
}

TEST(SideBySideLines, LiquidAndVapourAreThoseOfOneLineAtATime) {
  Draw draw;
  // The first line's pressure drop is the product of two results that are
  // not numbers, of opposite signs.
  std::vector<LiquidInput> liquid(4000);
  liquid[0] = {kNaN, 1.59314, -0.0, -0.0};
  int laminar = 0, turbulent = 0, unconverged = 0;
  for (LiquidInput& in : liquid) {
    if (&in != &liquid[0]) in = {draw(300), draw(4), draw(1), draw(1)};
    const LiquidResult r = CalcLiquid(in, kRoughness);
    (r.friction.regime == FlowRegime::Laminar ? laminar : turbulent) += 1;
    unconverged += !r.friction.converged;
  }
  // The list holds lines of both regimes and lines whose loop failed.
  EXPECT_GT(laminar, 200);
  EXPECT_GT(turbulent, 2000);
  EXPECT_GT(unconverged, 20);
  ExpectSameAsOneByOne<LiquidInput, LiquidResult>(liquid, CalcLiquid, CalcLiquidLines);

  std::vector<NonCompressibleVapourInput> vapour(4000);
  for (NonCompressibleVapourInput& in : vapour) in = {draw(10000), draw(4), draw(1), draw(0.015)};
  ExpectSameAsOneByOne<NonCompressibleVapourInput, NonCompressibleVapourResult>(
      vapour, CalcNonCompressibleVapour, CalcNonCompressibleVapourLines);
}

TEST(SideBySideLines, TwoPhaseIsThatOfOneLineAtATime) {
  Draw draw;
  std::vector<TwoPhaseInput> list;
  // Lines whose hold-up goes round two and five neighbouring values.
  list.push_back({7500, 600, 45.8, 1.24, 4.4, 0.017, 2.271, 12});
  list.push_back({7.1, 12.7, 42, 0.56, 2.40, 0.0065, 0.824, 5});
  // A line whose hold-up wanders for 2271 rounds before it repeats: its
  // history moves into the hash set, and the lane then takes short lines.
  list.push_back({182.52080201383546, 4235742.7428302616, 43.702998227464107, 0.4314251579832154,
                  25.18376084690755, 0.016268739348297045, 0.49003663197713387,
                  290.38084878492083});
  while (list.size() < 6000)
    list.push_back(
        {draw(50000), draw(5000), draw(50), draw(1), draw(1), draw(0.015), draw(4), draw(40)});
  int longRuns = 0, veryLong = 0, failed = 0, laminar = 0;
  for (const TwoPhaseInput& in : list) {
    const TwoPhaseResult r = CalcTwoPhase(in, kRoughness);
    longRuns += r.rounds > 32;
    veryLong += r.rounds > 2000;
    failed += !r.holdUpConverged;
    laminar += r.friction.regime == FlowRegime::Laminar;
  }
  // Runs that outgrow the short history and runs that went non-finite are
  // in the list, among ordinary ones. (No real line is known to reach the
  // round bound; the stepped run's bound is held to the loop's in the tests
  // of the fixed-point loop.)
  EXPECT_GT(longRuns, 5);
  EXPECT_EQ(veryLong, 1);
  EXPECT_GT(failed, 20);
  EXPECT_GT(laminar, 20);
  ExpectSameAsOneByOne<TwoPhaseInput, TwoPhaseResult>(list, CalcTwoPhase, CalcTwoPhaseLines);
}

}  // namespace
}  // namespace hydrel
