/*
 * Swaps standard error for /dev/null and back through a saved duplicate, so repeating either call
 * does nothing.
 */
#include "console/system/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace sys {

void QuietStderr::hide() {
  if (saved_ >= 0 || (onlyTerminal_ && !isatty(STDERR_FILENO))) return;
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull < 0) return;
  // The duplicate gets number 3 or higher, clear of the standard descriptors.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0) dup2(devNull, STDERR_FILENO);
  ::close(devNull);
}

void QuietStderr::show() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
}

}  // namespace sys
