#include "console/rounding.h"

#include <cmath>

namespace console {

std::int64_t roundHalfEven(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 9.2e18) return INT64_MAX;
  if (v < -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(std::nearbyint(v));  // default mode: to nearest, ties to even
}

}  // namespace console
