/*
 * Runs one pipe's friction iteration to its end.
 */
#include "calc/friction.h"

namespace hydrel {

FrictionResult SolveFrictionFactor(double diameterIn, double reynolds, double roughnessFt) {
  FrictionIteration it;
  // A NaN Reynolds number finishes here as laminar, with converged false.
  it.Start(diameterIn, reynolds, roughnessFt);
  while (it.Running()) it.Step();
  return it.Result();
}

}  // namespace hydrel
