// The five flow cases of the menus.
#pragma once

namespace hydrel {

enum class FlowCaseId {
  NonCompressibleVapour,  // Vapour / "Non Compressible - density known"
  IsothermalUpstream,     // Vapour / "Isothermal - Upstream pressure known"
  IsothermalDownstream,   // Vapour / "Isothermal - Downstream pressure known"
  Liquid,                 // Liquid / "Fanning Method"
  TwoPhase,               // Multi Phase / "Liquid / Vapour"
};

}  // namespace hydrel
