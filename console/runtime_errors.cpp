/*
 * Maps each run-time error code to its fixed message; the views point at string literals, so they
 * stay valid for the whole run.
 */
#include "console/internal/runtime_errors.h"

namespace console::errors {

std::string_view message(RuntimeErrorCode code) {
  using enum RuntimeErrorCode;
  switch (code) {
    case IllegalFunctionCall: return "Illegal function call";
    case Overflow: return "Overflow";
    case OutOfMemory: return "Out of memory";
    case DeviceTimeout: return "Device timeout";
    case DeviceFault: return "Device fault";
    case OutOfPaper: return "Out of paper";
    case FileNotFound: return "File not found";
    case DeviceIoError: return "Device I/O error";
    case InputPastEnd: return "Input past end of file";
    case BadFileFormat: return "Bad file format";
    case TooManyFiles: return "Too many files";
    case PathFileAccess: return "Path/File access error";
  }
  // Reached only by a value outside the enumerators, such as one cast from another integer, since
  // every case above returns.
  return "Unprintable error";
}

}  // namespace console::errors
