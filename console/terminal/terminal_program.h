// The start of every program of the game in a real terminal.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/system/native_program.h"

namespace terminal {

// What each program's main calls: refuses to run (one line on stderr, exit
// status 2) unless standard input and output are a terminal, makes the
// directory of its own executable the current directory, runs the body on
// a console in the terminal, and gives the terminal back on every way out,
// with the last screen visible and the prompt below it. Returns the exit
// status; after a successful `runProgram` it does not return at all.
// The first form runs `run` on the terminal's platform instead of a body.
int runTerminalProgram(const sys::ProgramRun& run);
int runTerminalProgram(const console::ProgramInfo& info,
                       const std::function<void(console::Console&)>& body);

}  // namespace terminal
