#include "runtime_errors.h"

namespace console::errors {

std::string_view message(int code) {
  switch (code) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kOutOfMemory: return "Out of memory";
    case kDeviceTimeout: return "Device timeout";
    case kDeviceFault: return "Device fault";
    case kOutOfPaper: return "Out of paper";
    case kFileNotFound: return "File not found";
    case kDeviceIoError: return "Device I/O error";
    case kInputPastEnd: return "Input past end of file";
    case kBadFileFormat: return "Bad file format";
    case kTooManyFiles: return "Too many files";
    case kPathFileAccess: return "Path/File access error";
    default: return "Unprintable error";
  }
}

}  // namespace console::errors
