// Screen columns computed from text lengths.
#pragma once

#include <cmath>

namespace hydrel {

// Halves go to the even neighbour (the default IEEE rounding mode), so a
// centred text of odd width lands where the screens have always put it:
// 19.5 gives 20, 14.5 gives 14.
inline int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace hydrel
