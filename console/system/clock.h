// The two clocks of the machine as the system gives them.
#pragma once

namespace sys {

// Seconds on the steady clock, for pauses and the speaker's pacing.
double monotonicSeconds();

// Seconds since local midnight, from the system clock.
double secondsSinceMidnight();

}  // namespace sys
