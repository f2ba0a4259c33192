#include "calc/flow_cases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hydrel {
namespace {

const double kRoughness = static_cast<double>(0.00015f);  // ft
const double kPatm = static_cast<double>(14.7f);          // psi abs

IsothermalInput Gas(double w, double d, double gauge, double t = 100) {
  IsothermalInput in;
  in.massFlow = w;
  in.diameter = d;
  in.pressureGauge = gauge;
  in.temperature = t;
  in.molecularWeight = 20;
  in.viscosity = 0.012;
  in.compressibility = 1;
  in.heatRatio = 1.3;
  in.length = 500;
  return in;
}

TEST(NonCompressibleVapour, WorkedExample) {
  const auto r = CalcNonCompressibleVapour({10000, 4.026, 0.5, 0.012}, kRoughness);
  EXPECT_NEAR(r.reynolds, 1307314.9, 0.05);
  EXPECT_EQ(r.friction.regime, FlowRegime::Turbulent);
  EXPECT_NEAR(r.friction.f, 0.004179, 5e-7);
  EXPECT_NEAR(r.velocity, 62.84, 0.005);
  EXPECT_NEAR(r.pressureDrop, 1.06, 0.005);
  EXPECT_TRUE(r.ok);
}

TEST(Liquid, WorkedExample) {
  const auto r = CalcLiquid({100, 2.067, 1, 1}, kRoughness);
  EXPECT_NEAR(r.reynolds, 152999.5, 0.05);
  EXPECT_NEAR(r.friction.f, 0.005228, 5e-7);
  EXPECT_NEAR(r.velocity, 9.56, 0.005);
  EXPECT_NEAR(r.pressureDrop, 7.48, 0.005);
  EXPECT_TRUE(r.ok);
}

TEST(Liquid, ViscousLiquidIsLaminar) {
  const auto r = CalcLiquid({10, 2.067, 0.9, 500}, kRoughness);
  EXPECT_LT(r.reynolds, 3000);
  EXPECT_EQ(r.friction.regime, FlowRegime::Laminar);
  EXPECT_EQ(r.friction.f, 16 / r.reynolds);
}

TEST(IsothermalUpstream, WorkedExample) {
  const auto r = CalcIsothermalUpstream(Gas(10000, 4.026, 50), kRoughness, kPatm);
  EXPECT_NEAR(r.criticalPressure, 8.00, 0.005);
  EXPECT_NEAR(r.maxLength, 1208, 0.5);
  EXPECT_FALSE(r.choked);
  EXPECT_EQ(r.rounds, 4);
  EXPECT_NEAR(r.downstreamGauge, 35.89, 0.005);
  EXPECT_NEAR(r.mach, 0.139, 0.0005);
  EXPECT_TRUE(r.ok);
}

TEST(IsothermalUpstream, ChokedLines) {
  const auto r = CalcIsothermalUpstream(Gas(50000, 2.067, 10), kRoughness, kPatm);
  EXPECT_NEAR(r.criticalPressure, 151.8, 0.05);
  EXPECT_NEAR(r.upstreamAbs, 24.7, 1e-6);
  EXPECT_TRUE(r.choked);
  EXPECT_EQ(r.rounds, 0);

  // A line exactly as long as the choking length counts as choked.
  IsothermalInput in = Gas(10000, 4.026, 50);
  in.length = CalcIsothermalUpstream(in, kRoughness, kPatm).maxLength;
  EXPECT_TRUE(CalcIsothermalUpstream(in, kRoughness, kPatm).choked);
  in.length = std::nextafter(in.length, 0.0);
  EXPECT_FALSE(CalcIsothermalUpstream(in, kRoughness, kPatm).choked);
}

TEST(IsothermalDownstream, WorkedExamples) {
  const auto a = CalcIsothermalDownstream(Gas(10000, 4.026, 0), kRoughness, kPatm);
  EXPECT_NEAR(a.criticalPressure, 8.00, 0.005);
  EXPECT_FALSE(a.criticalExit);
  EXPECT_EQ(a.exitPressure, a.downstreamAbs);
  EXPECT_EQ(a.rounds, 13);
  EXPECT_NEAR(a.upstreamGauge, 29.48, 0.005);
  EXPECT_NEAR(a.mach, 0.477, 0.0005);
  EXPECT_FALSE(a.sonicFlow);
  EXPECT_TRUE(a.ok);

  const auto b = CalcIsothermalDownstream(Gas(50000, 2.067, 0), kRoughness, kPatm);
  EXPECT_NEAR(b.criticalPressure, 151.8, 0.05);
  EXPECT_TRUE(b.criticalExit);
  EXPECT_EQ(b.exitPressure, b.criticalPressure);
  EXPECT_NEAR(b.upstreamGauge, 1164.0, 0.05);
  EXPECT_NEAR(b.mach, 9.05, 0.005);
  EXPECT_TRUE(b.sonicFlow);
}

TEST(TwoPhase, WorkedExample) {
  const auto r = CalcTwoPhase({50000, 5000, 62.4, 0.5, 1, 0.012, 4.026, 70}, kRoughness);
  EXPECT_NEAR(r.lambda, 2.584, 0.0005);
  EXPECT_NEAR(r.psi, 1.0417, 0.00005);
  EXPECT_NEAR(r.bakerX, 26.9, 0.05);
  EXPECT_NEAR(r.bakerY, 21884, 0.5);
  EXPECT_NEAR(r.froude, 106.59, 0.005);
  EXPECT_NEAR(r.vapourFraction, 0.926, 0.0005);
  EXPECT_NEAR(r.z, 29.3, 0.05);
  EXPECT_NEAR(r.flowParameter, 0.848, 0.0005);
  EXPECT_EQ(r.rounds, 13);
  EXPECT_NEAR(r.holdUp, 0.2148, 0.00005);
  EXPECT_NEAR(r.inPlaceDensity, 13.79, 0.005);
  EXPECT_NEAR(r.averageDensity, 5.092, 0.0005);
  EXPECT_NEAR(r.pressureDrop, 3.42, 0.005);
  EXPECT_NEAR(r.reynolds, 425850, 5);
  EXPECT_NEAR(r.friction.f, 0.00437, 5e-6);
  EXPECT_NEAR(r.frictionRatio, 2.467, 0.0005);
  EXPECT_NEAR(r.beta, 0.421, 0.0005);
  EXPECT_TRUE(r.ok);
}

TEST(TwoPhase, HoldUpFlowParameterBranches) {
  EXPECT_NEAR(HoldUpFlowParameter(5, 1000), 0.6752, 0.00005);
  EXPECT_NEAR(HoldUpFlowParameter(10, 1000), 0.7899, 0.00005);
  // Beyond Z = 120 the mass flux picks the line; above 3700 the last one wins.
  EXPECT_DOUBLE_EQ(HoldUpFlowParameter(200, 1000), 1.3468e-5 * 200 + static_cast<double>(0.9784f));
  EXPECT_DOUBLE_EQ(HoldUpFlowParameter(200, 2000),
                   static_cast<double>(6.8e-6f) * 200 + static_cast<double>(0.9792f));
  EXPECT_DOUBLE_EQ(HoldUpFlowParameter(200, 4000), 4.11e-7 * 200 + static_cast<double>(0.97995f));
}

// The hold-up of this line alternates between two neighbouring doubles for
// ever; the loop takes the return to a recent value as convergence.
TEST(TwoPhase, HoldUpCycleEnds) {
  const auto r = CalcTwoPhase({7500, 600, 45.8, 1.24, 4.4, 0.017, 2.271, 12}, kRoughness);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.rounds, 11);
  EXPECT_NEAR(r.holdUp, 0.4325, 0.0001);
}

// The hold-up of this line goes round five values; the return to the first
// of them ends the loop long before its bound.
TEST(TwoPhase, FiveValueHoldUpCycleEnds) {
  const auto r = CalcTwoPhase({7.1, 12.7, 42, 0.56, 2.40, 0.0065, 0.824, 5}, kRoughness);
  EXPECT_TRUE(r.ok);
  EXPECT_LT(r.rounds, 100);
  EXPECT_NEAR(r.pressureDrop, 0.03, 0.005);
  EXPECT_NEAR(r.inPlaceDensity, 10.67, 0.005);
}

TEST(Isothermal, TemperatureAtOrBelowAbsoluteZeroIsOutsideTheFormulas) {
  for (double t : {-460.0, -461.0, -1000.0}) {
    SCOPED_TRACE(t);
    const auto up = CalcIsothermalUpstream(Gas(10000, 4.026, 50, t), kRoughness, kPatm);
    EXPECT_FALSE(up.ok);
    EXPECT_FALSE(up.choked);
    const auto down = CalcIsothermalDownstream(Gas(10000, 4.026, 0, t), kRoughness, kPatm);
    EXPECT_FALSE(down.ok);
  }
}

TEST(Isothermal, ZeroAbsolutePressure) {
  // Upstream: nothing can be computed from P1 = 0 (or below).
  const auto up = CalcIsothermalUpstream(Gas(10000, 4.026, -kPatm), kRoughness, kPatm);
  EXPECT_FALSE(up.ok);
  EXPECT_FALSE(CalcIsothermalUpstream(Gas(10000, 4.026, 0), kRoughness, 0).ok);
  // Downstream: the line discharges at the critical pressure; only the Mach
  // number (from the density at P2) is undefined.
  const auto down = CalcIsothermalDownstream(Gas(10000, 4.026, 0), kRoughness, 0);
  EXPECT_TRUE(down.ok);
  EXPECT_TRUE(down.criticalExit);
  EXPECT_TRUE(std::isfinite(down.upstreamGauge));
  EXPECT_TRUE(std::isnan(down.mach));
  EXPECT_FALSE(down.sonicFlow);
}

}  // namespace
}  // namespace hydrel
