#include "console/system/clock.h"

#include <sys/time.h>

#include <ctime>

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

}  // namespace sys
