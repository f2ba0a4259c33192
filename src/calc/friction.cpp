#include "calc/friction.h"

#include <cmath>

namespace hydrel {
namespace {

constexpr double F(float v) { return static_cast<double>(v); }

// A Reynolds number from 3000 up is turbulent.
constexpr double kTurbulentReynolds = 3000;
// Laminar Fanning friction factor f = 16 / Re.
constexpr double kLaminarFactor = 16;
// Colebrook-White, Fanning form: 1/sqrt(f) = -4 log10(e / (3.7 D) + 1.255 / (Re sqrt(f))).
constexpr double kColebrookRoughness = F(3.7f);
constexpr double kColebrookReynolds = F(1.255f);
constexpr double kColebrookFactor = 4;
// The iteration on x = 1/sqrt(f) starts here and stops when x moves less than the tolerance.
constexpr double kColebrookStart = 15;
constexpr double kColebrookTolerance = F(1e-6f);
// The roughness is in feet and the diameter in inches.
constexpr double kInchesPerFoot = 12;

}  // namespace

FrictionResult SolveFrictionFactor(double diameterIn, double reynolds, double roughnessFt) {
  FrictionResult r;
  if (reynolds >= kTurbulentReynolds) {
    r.regime = FlowRegime::Turbulent;
    const double relative = roughnessFt / (diameterIn * kColebrookRoughness) * kInchesPerFoot;
    const double ln10 = std::log(F(10.0f));
    double x = kColebrookStart, previous = 0;
    while (std::fabs(x - previous) > kColebrookTolerance) {
      if (r.rounds == kFrictionRoundLimit) {
        r.converged = false;
        break;
      }
      previous = x;
      const double a = relative + (kColebrookReynolds / reynolds) * previous;
      x = -kColebrookFactor * std::log(a) / ln10;
      ++r.rounds;
    }
    r.f = 1 / (x * x);
  } else {
    r.regime = FlowRegime::Laminar;
    r.f = kLaminarFactor / reynolds;
  }
  if (!std::isfinite(r.f)) r.converged = false;
  return r;
}

}  // namespace hydrel
