// The PC's time base: the clock that advances in ticks of about 1/18.2 s and
// the speaker durations counted in units of 1/22 tick.
#pragma once

namespace console::timing {

inline constexpr double kTicksPerSecond = 18.2;
inline constexpr double kToneUnitsPerTick = 22.0;

// `clock`: seconds since midnight as the system clock shows them, in whole
// ticks and then in hundredths.
float clockValue(double secondsSinceMidnight);
// Seconds from `secondsSinceMidnight` until `clockValue` next moves on.
double secondsToNextTick(double secondsSinceMidnight);

// Whole 1/22-tick units of a tone of `ticks` clock ticks.
long toneUnits(float ticks);
double toneSeconds(long units);

}  // namespace console::timing
