// Flow regime and Fanning friction factor of a pipe (Colebrook-White).
#pragma once

#include <cmath>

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

// The friction factor of one pipe taken a round at a time, so that the
// iterations of several lines can take turns in one thread:
//   Start(...); while (Running()) Step(); Result()
// SolveFrictionFactor runs exactly this. Wherever it is inlined, even a
// result that is not a number comes out with the same bits: no sum or
// product here can have two operands that are not numbers (x is one only
// after the last round), so the compiler's order of operands cannot pick
// between two signs or payloads.
class FrictionIteration {
 public:
  // diameterIn in inches, roughnessFt in feet. A laminar pipe needs no rounds.
  void Start(double diameterIn, double reynolds, double roughnessFt) {
    r_ = FrictionResult{};
    if (reynolds >= kTurbulentReynolds) {
      r_.regime = FlowRegime::Turbulent;
      relative_ = roughnessFt / (diameterIn * kColebrookRoughness) * kInchesPerFoot;
      reynoldsTerm_ = kColebrookReynolds / reynolds;
      x_ = kColebrookStart;
      previous_ = 0;
      running_ = Continues();
    } else {
      r_.regime = FlowRegime::Laminar;
      r_.f = kLaminarFactor / reynolds;
      Finish();
    }
  }
  bool Running() const { return running_; }
  // One round of the iteration on x = 1/sqrt(f).
  void Step() {
    previous_ = x_;
    const double a = relative_ + reynoldsTerm_ * previous_;
    x_ = -kColebrookFactor * std::log(a) / std::log(static_cast<double>(10.0f));
    ++r_.rounds;
    running_ = Continues();
  }
  const FrictionResult& Result() const { return r_; }

 private:
  // The constants are single-precision values, widened exactly.
  // A Reynolds number from 3000 up is turbulent.
  static constexpr double kTurbulentReynolds = 3000;
  // Laminar Fanning friction factor f = 16 / Re.
  static constexpr double kLaminarFactor = 16;
  // Colebrook-White, Fanning form: 1/sqrt(f) = -4 log10(e / (3.7 D) + 1.255 / (Re sqrt(f))).
  static constexpr double kColebrookRoughness = static_cast<double>(3.7f);
  static constexpr double kColebrookReynolds = static_cast<double>(1.255f);
  static constexpr double kColebrookFactor = 4;
  // The iteration on x = 1/sqrt(f) starts here and stops when x moves less than the tolerance.
  static constexpr double kColebrookStart = 15;
  static constexpr double kColebrookTolerance = static_cast<double>(1e-6f);
  // The roughness is in feet and the diameter in inches.
  static constexpr double kInchesPerFoot = 12;

  // The head of a round: false once x has settled or the bound is hit, with
  // the factor then worked out.
  bool Continues() {
    if (!(std::fabs(x_ - previous_) > kColebrookTolerance)) {
      r_.f = 1 / (x_ * x_);
      Finish();
      return false;
    }
    if (r_.rounds == kFrictionRoundLimit) {
      r_.converged = false;
      r_.f = 1 / (x_ * x_);
      Finish();
      return false;
    }
    return true;
  }
  void Finish() {
    if (!std::isfinite(r_.f)) r_.converged = false;
    running_ = false;
  }

  FrictionResult r_;
  double relative_ = 0, reynoldsTerm_ = 0;  // e / (3.7 D) and 1.255 / Re
  double x_ = 0, previous_ = 0;
  bool running_ = false;
};

}  // namespace hydrel
