#include "calc/friction.h"

#include <cmath>

namespace hydrel {
namespace {

constexpr double F(float v) { return static_cast<double>(v); }

}  // namespace

FrictionResult SolveFrictionFactor(double diameterIn, double reynolds, double roughnessFt) {
  FrictionResult r;
  if (reynolds >= 3000) {
    r.regime = FlowRegime::Turbulent;
    // Colebrook-White in its Fanning form, iterated on x = 1/sqrt(f); the
    // roughness is in feet and the diameter in inches (hence the 12).
    const double relative = roughnessFt / (diameterIn * F(3.7f)) * 12;
    const double ln10 = std::log(F(10.0f));
    double x = 15, previous = 0;
    while (std::fabs(x - previous) > F(1e-6f)) {
      if (r.rounds == kFrictionRoundLimit) {
        r.converged = false;
        break;
      }
      previous = x;
      const double a = relative + (F(1.255f) / reynolds) * previous;
      x = -4 * std::log(a) / ln10;
      ++r.rounds;
    }
    r.f = 1 / (x * x);
  } else {
    r.regime = FlowRegime::Laminar;
    r.f = 16 / reynolds;
  }
  if (!std::isfinite(r.f)) r.converged = false;
  return r;
}

}  // namespace hydrel
