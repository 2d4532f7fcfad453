// The ends of a program. Each end unwinds to the program's main as an
// exception derived from `ProgramEnd`, so that every path out restores the
// terminal. Plain types, shared by the machine and the file layer below it,
// so that a file that cannot be read ends the program without the reader
// knowing the machine.
#pragma once

#include <string>
#include <utility>

namespace console {

// The machine's run-time errors by their codes.
enum class RuntimeErrorCode : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  FileNotFound = 53,
  DeviceIoError = 57,
  InputPastEnd = 62,
  // Our own, for picture files that would write outside video memory or end
  // before their header's length, and palette fields that are no number.
  BadFileFormat = 64,
  TooManyFiles = 67,
  PathFileAccess = 75,
};

// The exit statuses of the ends below.
inline constexpr int kExitNormal = 0;        // `endProgram`, or the body returned
inline constexpr int kExitRuntimeError = 1;  // a fatal run-time error
inline constexpr int kExitBreak = 130;       // Ctrl+C or Ctrl+Break, as a shell reports SIGINT

struct ProgramEnd {
  virtual ~ProgramEnd() = default;
};

// `endProgram`: a normal end.
struct ProgramEnded : ProgramEnd {};

// `runProgram`: start another program file in this one's place.
struct ProgramReplaced : ProgramEnd {
  explicit ProgramReplaced(std::string f) : file(std::move(f)) {}
  std::string file;
};

// A fatal run-time error with its code.
struct RuntimeError : ProgramEnd {
  explicit RuntimeError(RuntimeErrorCode c) : code(c) {}
  RuntimeErrorCode code;
};

// Ctrl+C or Ctrl+Break.
struct BreakRequested : ProgramEnd {};

}  // namespace console
