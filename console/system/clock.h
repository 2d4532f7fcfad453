// The two clocks of the machine as the system gives them.
#pragma once

namespace sys {

// Seconds on the steady clock, for pauses and the speaker's pacing.
double monotonicSeconds();

// Seconds since local midnight, from the system clock.
double secondsSinceMidnight();

// poll's time limit for a wait of `seconds`: whole milliseconds rounded up,
// 0 for a wait that is over, -1 (no limit) for one too long to count.
int pollTimeoutMs(double seconds);

}  // namespace sys
