// The machine's run-time errors: their codes and their exact messages.
#pragma once

#include <string_view>

namespace console::errors {

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPathFileAccess = 75;
// Our own, for picture files that would write outside video memory or end
// before their header's length, and palette fields that are no number.
inline constexpr int kBadFileFormat = 64;

// The message of a code; an unknown code gives "Unprintable error".
std::string_view message(int code);

}  // namespace console::errors
