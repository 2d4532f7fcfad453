// The ends of a program. Each unwinds to the program's main as one exception
// type of its own, so that every path out restores the terminal.
#pragma once

#include <string>
#include <string_view>

namespace console {

// `endProgram`: a normal end, exit status 0.
struct ProgramEnded {};

// `runProgram`: start another program file in this one's place.
struct ProgramReplaced {
  std::string file;
};

// A fatal run-time error with its code (see runtime_errors.h).
struct RuntimeError {
  int code;
};

// Ctrl+C or Ctrl+Break.
struct BreakRequested {};

}  // namespace console
