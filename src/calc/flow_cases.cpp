#include "calc/flow_cases.h"

#include "calc/fixed_point.h"

#include <cmath>
#include <limits>

namespace hydrel {
namespace {

// Formula constants are single-precision values; they are widened exactly.
constexpr double F(float v) { return static_cast<double>(v); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Isothermal vapour: 1.2015764683264442e-5 * (T + 460) written as T * a + b.
constexpr double kIsoK = 1.2015764683264442e-5;
constexpr double kIsoK460 = 0.005527251754301643;

// The pipe Reynolds number of a vapour: W in lb/h, D in in, mu in cp.
double VapourReynolds(double w, double d, double mu) { return (F(6.3159f) / (d * mu)) * w; }

// Isothermal critical (choking) pressure, psi abs.
double CriticalPressure(const IsothermalInput& in) {
  const double d = in.diameter;
  return std::pow((in.temperature + 460) * in.compressibility / in.molecularWeight, F(0.5f)) /
         (d * d * 408) * in.massFlow;
}

// Sonic velocity a, the density at pressure p and the velocity there; the
// Mach number is v2 / a.
struct DownstreamState {
  double sonicVelocity, density, velocity, mach;
};
DownstreamState StateAt(const IsothermalInput& in, double pressureAbs) {
  const double d = in.diameter;
  DownstreamState s;
  s.sonicVelocity =
      std::pow((460 + in.temperature) * in.heatRatio / in.molecularWeight, F(0.5f)) * 223;
  s.density = in.molecularWeight / ((460 + in.temperature) * F(10.73f) * in.compressibility) *
              pressureAbs;
  s.velocity = in.massFlow / (d * d * F(19.635f) * s.density);
  s.mach = s.velocity / s.sonicVelocity;
  return s;
}

// K of the isothermal pressure-ratio equation at the pressure p.
double IsothermalK(const IsothermalInput& in, double pressureAbs) {
  const double d = in.diameter;
  const double flux = in.massFlow / (d * d * pressureAbs);
  return (in.temperature * kIsoK + kIsoK460) * (flux * flux) * in.compressibility /
         in.molecularWeight;
}

}  // namespace

NonCompressibleVapourResult CalcNonCompressibleVapour(const NonCompressibleVapourInput& in,
                                                      double roughnessFt) {
  NonCompressibleVapourResult r;
  const double d = in.diameter;
  r.reynolds = VapourReynolds(in.massFlow, d, in.viscosity);
  r.velocity = in.massFlow / (d * d * F(19.635f) * in.density);
  r.friction = SolveFrictionFactor(d, r.reynolds, roughnessFt);
  r.pressureDrop = r.velocity * r.velocity * F(0.51802f) * r.friction.f * in.density / d;
  r.ok = r.friction.converged;
  return r;
}

LiquidResult CalcLiquid(const LiquidInput& in, double roughnessFt) {
  LiquidResult r;
  const double d = in.diameter;
  r.kinematicViscosity = in.viscosity / in.specificGravity;
  r.reynolds = (3162.5 / (d * r.kinematicViscosity)) * in.volumeFlow;
  r.velocity = in.volumeFlow / (d * d * F(2.448f));
  r.density = F(62.428f) * in.specificGravity;
  r.friction = SolveFrictionFactor(d, r.reynolds, roughnessFt);
  r.pressureDrop = r.velocity * r.velocity * F(0.51802f) * r.friction.f * r.density / d;
  r.ok = r.friction.converged;
  return r;
}

UpstreamResult CalcIsothermalUpstream(const IsothermalInput& in, double roughnessFt,
                                      double patmPsi) {
  UpstreamResult r;
  const double d = in.diameter;
  r.upstreamAbs = in.pressureGauge + patmPsi;
  r.reynolds = VapourReynolds(in.massFlow, d, in.viscosity);
  r.friction = SolveFrictionFactor(d, r.reynolds, roughnessFt);
  // At or below absolute zero, or at an absolute pressure of zero or less,
  // the formulas have no meaning (square roots of negative numbers, divisions
  // by zero): nothing further is computed and every result is out of range.
  if (!(in.temperature + 460 > 0) || !(r.upstreamAbs > 0)) {
    r.ok = false;
    r.downstreamGauge = r.criticalPressure = r.mach = kNaN;
    return r;
  }
  const double p1 = r.upstreamAbs;
  r.k = IsothermalK(in, p1);
  r.c = 24 * r.friction.f * in.length / d;
  r.criticalPressure = CriticalPressure(in);
  r.choked = r.criticalPressure > p1;
  r.criticalRatio = r.criticalPressure / p1;
  const double cr = r.criticalRatio;
  r.maxLength = ((1 - cr * cr) / r.k + std::log(cr)) / (24 * r.friction.f) * d;
  if (in.length >= r.maxLength) r.choked = true;
  if (r.choked) {
    r.ok = r.friction.converged;
    return r;
  }

  // Pressure ratio x = P2 / P1 from x^2 = 1 + K (ln x - C), from x = r on.
  bool converged = true;
  double x = cr, previous = 0;
  do {
    if (r.rounds == kPressureRoundLimit) {
      converged = false;
      break;
    }
    previous = x;
    x = std::pow((std::log(previous) - r.c) * r.k + 1, F(0.5f));
    ++r.rounds;
    if (!std::isfinite(x)) {
      converged = false;
      break;
    }
  } while (!(std::fabs(x - previous) < F(1e-4f)));
  r.ratio = x;
  r.pressureConverged = converged;
  r.downstreamAbs = p1 * x;
  const DownstreamState s = StateAt(in, r.downstreamAbs);
  r.sonicVelocity = s.sonicVelocity;
  r.downstreamDensity = s.density;
  r.downstreamVelocity = s.velocity;
  r.mach = s.mach;
  r.downstreamGauge = r.downstreamAbs - patmPsi;
  r.ok = converged && r.friction.converged;
  return r;
}

DownstreamResult CalcIsothermalDownstream(const IsothermalInput& in, double roughnessFt,
                                          double patmPsi) {
  DownstreamResult r;
  const double d = in.diameter;
  r.downstreamAbs = in.pressureGauge + patmPsi;
  r.reynolds = VapourReynolds(in.massFlow, d, in.viscosity);
  r.friction = SolveFrictionFactor(d, r.reynolds, roughnessFt);
  if (!(in.temperature + 460 > 0)) {
    r.ok = false;
    r.upstreamGauge = r.criticalPressure = r.mach = kNaN;
    return r;
  }
  r.criticalPressure = CriticalPressure(in);
  r.criticalExit = r.criticalPressure >= r.downstreamAbs;
  r.exitPressure = r.criticalExit ? r.criticalPressure : r.downstreamAbs;
  r.k = IsothermalK(in, r.exitPressure);
  r.c = 24 * r.friction.f * in.length / d;

  // Ratio s = P1 / Pe from s^2 = 1 + K (ln s + C), from s = 1 on, until two
  // successive values are equal (or the loop returns to a recent value).
  const FixedPointResult loop = IterateUntilRepeat(1, kPressureRoundLimit, [&](double previous) {
    return std::pow((std::log(previous) + r.c) * r.k + 1, F(0.5f));
  });
  const double s = loop.value;
  r.rounds = loop.rounds;
  const bool converged = loop.converged;
  r.pressureConverged = converged;
  r.ratio = s;
  r.upstreamAbs = r.exitPressure * s;
  r.upstreamGauge = r.upstreamAbs - patmPsi;
  if (r.downstreamAbs > 0) {
    const DownstreamState st = StateAt(in, r.downstreamAbs);
    r.sonicVelocity = st.sonicVelocity;
    r.downstreamDensity = st.density;
    r.downstreamVelocity = st.velocity;
    r.mach = st.mach;
  } else {
    // No density at an absolute pressure of zero: the Mach number is undefined.
    r.mach = kNaN;
  }
  r.sonicFlow = r.mach > 1;
  r.ok = converged && r.friction.converged;
  return r;
}

double HoldUpFlowParameter(double z, double massFlux) {
  double k;
  if (z < 10) {
    k = F(-0.16367f) + F(0.31037f) * z - F(0.03535f) * (z * z) + F(0.001366f) * std::pow(z, 3);
  } else {
    k = F(0.003585f) * z - 1.436e-5 * (z * z) + F(0.75545f);
  }
  if (z > 120) {
    k = massFlux < 1800 ? 1.3468e-5 * z + F(0.9784f) : F(6.8e-6f) * z + F(0.9792f);
    if (massFlux > 3700) k = 4.11e-7 * z + F(0.97995f);
  }
  return k;
}

TwoPhaseResult CalcTwoPhase(const TwoPhaseInput& in, double roughnessFt) {
  TwoPhaseResult r;
  const double wl = in.liquidMassFlow, wg = in.vapourMassFlow;
  const double rl = in.liquidDensity, rg = in.vapourDensity;
  const double d = in.diameter;

  // Baker parameters.
  r.lambda = std::pow(rg * rl / 4.672500128448007, F(0.5f));
  const double densityRatio = F(62.3f) / rl;
  r.psi = std::pow(densityRatio * densityRatio * in.liquidViscosity, F(0.33333334f)) * 73 /
          in.surfaceTension;
  r.area = d * d * F(3.142f) / 576;
  const double gg = wg / r.area, gl = wl / r.area;
  r.bakerX = gl * r.psi * r.lambda / gg;
  r.bakerY = gg / r.lambda;

  // Mixture Froude number and vapour volume fraction.
  r.vapourFlow = wg / (3600 * rg);
  r.liquidFlow = wl / (3600 * rl);
  r.vapourFraction = r.vapourFlow / (r.vapourFlow + r.liquidFlow);
  r.mixtureVelocity = (r.vapourFlow + r.liquidFlow) / r.area;
  r.froude = r.mixtureVelocity * r.mixtureVelocity / (F(32.2f) * d) * 12;

  // Liquid hold-up (Hughmark), iterated until it repeats itself.
  double holdUp = F(0.174f);
  r.liquidFraction = r.liquidFlow / (r.liquidFlow + r.vapourFlow);
  r.massFraction = wg / (wl + wg);
  r.massFlux = (wl + wg) / r.area;
  // Only the hold-up changes from round to round; these factors of Z do not.
  const double froudeFactor = std::pow(r.froude, F(0.125f));
  const double fractionFactor = std::pow(r.liquidFraction, F(0.25f));
  double alpha = 0;
  const FixedPointResult loop = IterateUntilRepeat(holdUp, kHoldUpRoundLimit, [&](double previous) {
    const double reH =
        d / (((1 - previous) * in.vapourViscosity + previous * in.liquidViscosity) * F(29.04f)) *
        r.massFlux;
    r.z = std::pow(reH, F(0.16666667f)) * froudeFactor / fractionFactor;
    r.flowParameter = HoldUpFlowParameter(r.z, r.massFlux);
    alpha = r.flowParameter / ((1 / r.massFraction - 1) * rg / rl + 1);
    return 1 - alpha;
  });
  holdUp = loop.value;
  r.rounds = loop.rounds;
  const bool converged = loop.converged;
  r.holdUpConverged = converged;
  r.holdUp = holdUp;
  r.voidFraction = alpha;
  r.inPlaceDensity = rl * holdUp + rg * alpha;
  r.averageDensity = (wl + wg) / (wl / rl + wg / rg);

  // Pressure drop with the friction factor corrected for the liquid fraction.
  const double ll = r.liquidFraction;
  const double y = std::log(ll);
  const double dy = F(1.281f) + F(0.4781f) * y + F(0.444f) * (y * y) +
                    F(0.094f) * std::pow(y, 3) + F(0.00843f) * std::pow(y, 4);
  r.frictionRatio = 1 - y / dy;
  r.homogeneousDensity = rl * ll + (1 - ll) * rg;
  r.homogeneousViscosity = (in.liquidViscosity * ll + (1 - ll) * in.vapourViscosity) * F(2.42f);
  const double rh = r.homogeneousDensity;
  r.beta = ll * ll / (rh * holdUp) * rl + (1 - ll) * (1 - ll) / (rh * alpha) * rg;
  r.reynolds = (wg + wl) / (r.homogeneousViscosity * d * F(3.142f)) * 4 * r.beta * 12;
  r.friction = SolveFrictionFactor(d, r.reynolds, roughnessFt);
  const double flux = r.massFlux / 3600;
  r.pressureDrop = flux * flux / (F(32.2f) * d * rh * 144) * 2 * r.friction.f * 100 * r.beta *
                   r.frictionRatio * 12;
  r.ok = converged && r.friction.converged;
  return r;
}

}  // namespace hydrel
