// The start of a program of the game in the window of a window host.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/system/native_program.h"

namespace window {

// Runs the program on the platform of the window whose connection `fd` is
// (see windowFdFromEnvironment), in the directory of the program's own
// executable; the window's title says when the program resumed a game.
// Returns the exit status; after a successful `runProgram` it does not
// return at all. A descriptor that is no window connection, or a directory
// that cannot be entered, is one line on stderr and status 2.
int runWindowProgram(int fd, const sys::ProgramRun& run);

}  // namespace window
