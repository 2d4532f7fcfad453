// The start and end of a program on the emulated PC, for the hosts that run
// programs (the native start, the web page's host, the tests); the screens
// never include it.
#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// Runs a program body on a console and turns each end of the program into
// its exit status (kExitNormal, kExitRuntimeError, kExitBreak); `runProgram`
// hands the process over. `start`, when given, is the screen the program
// finds (see Console); `left`, when given, gets the screen it leaves, for a
// host that runs the next program on it.
int runConsoleProgram(Platform& platform, const ProgramInfo& info,
                      const std::function<void(Console&)>& body, const Screen* start = nullptr,
                      Screen* left = nullptr);

}  // namespace console
