// The five flow cases of the menus.
#pragma once

namespace hydrel {

enum class FlowCaseId {
  NonCompressibleVapour,  // vapour of known density, treated as non-compressible
  IsothermalUpstream,     // isothermal vapour, upstream pressure known
  IsothermalDownstream,   // isothermal vapour, downstream pressure known
  Liquid,                 // liquid by the Fanning method
  TwoPhase,               // liquid and vapour together
};

}  // namespace hydrel
