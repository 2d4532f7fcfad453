#include "console/internal/timing.h"

#include <algorithm>
#include <cmath>

#include "console/rounding.h"

namespace console::timing {

float clockValue(double secondsSinceMidnight) {
  const double ticks = std::floor(secondsSinceMidnight * kTicksPerSecond + 1e-7);
  const double hundredths = std::floor(ticks / kTicksPerSecond * 100.0 + 1e-9);
  return static_cast<float>(hundredths / 100.0);
}

double secondsToNextTick(double secondsSinceMidnight) {
  const double ticks = std::floor(secondsSinceMidnight * kTicksPerSecond + 1e-7);
  // A little past the boundary, so that the clock read after the wait has
  // surely moved on.
  return std::max((ticks + 1) / kTicksPerSecond - secondsSinceMidnight, 0.0) + 1e-6;
}

long toneUnits(float ticks) {
  return static_cast<long>(roundHalfEven(static_cast<double>(ticks) * kToneUnitsPerTick));
}

double toneSeconds(long units) {
  return static_cast<double>(units) / kToneUnitsPerTick / kTicksPerSecond;
}

}  // namespace console::timing
