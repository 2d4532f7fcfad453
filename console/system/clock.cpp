/*
 * Reads the steady and wall clocks as fractional seconds, and turns a wait in seconds into a poll
 * timeout.
 */
#include "console/system/clock.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace sys {

double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double secondsSinceMidnight() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const time_t t = tv.tv_sec;
  localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(tv.tv_usec) * 1e-6;
}

int pollTimeoutMs(double seconds) {
  // The negated test sends NaN to 0 too. A wait of 0.0002 s is 0.2 ms and rounds up to 1, not down
  // to 0.
  if (!(seconds > 0)) return 0;
  const double ms = std::ceil(seconds * 1000.0);
  if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return -1;
  return static_cast<int>(ms);
}

}  // namespace sys
