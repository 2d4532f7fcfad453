/*
 * Loops over write(2), shrinking the view by what each call took.
 */
#include "console/system/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace sys {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero sets no errno, and trying again could loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace sys
