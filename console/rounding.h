// Conversion of a single to an integer: to the nearest, an exact half to the
// even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
#pragma once

#include <cmath>
#include <cstdint>

namespace console {

inline std::int64_t roundHalfEven(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 9.2e18) return INT64_MAX;
  if (v < -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(std::nearbyint(v));  // default mode: to nearest, ties to even
}

}  // namespace console
