/*
 * Finds the executable's directory through its /proc link and can make it the current one.
 */
#include "console/system/own_directory.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

namespace sys {

std::string executableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For "/game" the slash is at 0 and substr would give an empty string, which means failure here.
  return slash == 0 ? "/" : path.substr(0, slash);
}

int enterOwnDirectory() {
  const std::string dir = executableDirectory();
  if (dir.empty()) return ENOENT;
  return chdir(dir.c_str()) == 0 ? 0 : errno;
}

}  // namespace sys
