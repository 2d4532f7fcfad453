#include "console/platform.h"

#include <chrono>
#include <ctime>

namespace console {

double Devices::monotonicSeconds() {
  const std::chrono::duration<double> since = std::chrono::steady_clock::now().time_since_epoch();
  return since.count();
}

double Devices::secondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  // The one thread of the machine asks; no other holds the C library's
  // local time meanwhile.
  const std::tm local = *std::localtime(&whole);
  const std::chrono::duration<double> fraction =
      now - std::chrono::floor<std::chrono::seconds>(now);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction.count();
}

}  // namespace console
