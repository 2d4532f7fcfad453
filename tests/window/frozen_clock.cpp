// Preloaded into a game program by the window tests: the wall clock stands
// still at GRILLI_FROZEN_CLOCK seconds after midnight of the first day (UTC),
// so the draws that the game seeds from the time of day are the same on
// every run. Waits keep running on the monotonic clock, which this leaves alone.
#include <sys/time.h>

#include <cmath>
#include <cstdlib>

extern "C" int gettimeofday(timeval* __restrict tv, void* __restrict) noexcept {
  const char* text = std::getenv("GRILLI_FROZEN_CLOCK");
  const double seconds = text ? std::strtod(text, nullptr) : 0.0;
  const double whole = std::floor(seconds);
  tv->tv_sec = static_cast<time_t>(whole);
  tv->tv_usec = static_cast<suseconds_t>((seconds - whole) * 1e6);
  return 0;
}
