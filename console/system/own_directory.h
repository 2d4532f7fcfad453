// The directory of the running program's own executable, where the game's
// programs and data files lie.
#pragma once

#include <string>

namespace sys {

// The directory that holds this program's executable (from /proc/self/exe),
// or an empty string when it cannot be told.
std::string executableDirectory();

// Makes the executable's directory the current one. Returns 0, or the errno
// of the failure (ENOENT when the directory cannot be told).
int enterOwnDirectory();

}  // namespace sys
