// Flow regime and Fanning friction factor of a pipe (Colebrook-White).
#pragma once

namespace hydrel {

enum class FlowRegime { Turbulent, Laminar };

// A fixed-point iteration on 1/sqrt(f) converges in a handful of rounds for
// every real pipe; the bound only guards against inputs that are not numbers.
inline constexpr int kFrictionRoundLimit = 1000;

struct FrictionResult {
  FlowRegime regime = FlowRegime::Laminar;
  double f = 0;          // Fanning friction factor
  int rounds = 0;        // rounds of the turbulent iteration (0 when laminar)
  bool converged = true; // false when the round bound was hit or f is not finite
};

// diameterIn in inches, roughnessFt (absolute pipe roughness) in feet.
// Re >= 3000 is turbulent.
FrictionResult SolveFrictionFactor(double diameterIn, double reynolds, double roughnessFt);

}  // namespace hydrel
