// The exact messages of the machine's run-time errors.
#pragma once

#include <string_view>

#include "console/program_end.h"

namespace console::errors {

// The message of a code; a code without one gives "Unprintable error".
std::string_view message(RuntimeErrorCode code);

}  // namespace console::errors
