#include "console/internal/timing.h"

#include <cmath>

#include "console/console.h"

namespace console::timing {

float clockValue(double secondsSinceMidnight) {
  const double ticks = std::floor(secondsSinceMidnight * kTicksPerSecond + 1e-7);
  const double hundredths = std::floor(ticks / kTicksPerSecond * 100.0 + 1e-9);
  return static_cast<float>(hundredths / 100.0);
}

long toneUnits(float ticks) {
  return static_cast<long>(roundHalfEven(static_cast<double>(ticks) * kToneUnitsPerTick));
}

double toneSeconds(long units) {
  return static_cast<double>(units) / kToneUnitsPerTick / kTicksPerSecond;
}

}  // namespace console::timing
