// The start of a program of the game in the window of a window host.
#pragma once

#include <functional>

#include "console/console.h"

namespace window {

// Runs the body on a console in the window whose connection `fd` is (see
// windowFdFromEnvironment), in the directory of the program's own
// executable. Returns the exit status; after a successful `runProgram` it
// does not return at all. A descriptor that is no window connection, or a
// directory that cannot be entered, is one line on stderr and status 2.
int runWindowProgram(int fd, const console::ProgramInfo& info,
                     const std::function<void(console::Console&)>& body);

}  // namespace window
