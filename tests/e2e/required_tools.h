// The programs an end-to-end test drives (Xvfb, xterm, xdotool, import ...)
// are part of the test set-up that tools/dev.sh installs: a test without them
// fails and says which are missing, rather than passing by skipping.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Empty when every program of `names` is on PATH; otherwise a message that
// names the missing ones.
std::string missingTools(const std::vector<std::string>& names);

}  // namespace e2e
