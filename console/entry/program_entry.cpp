#include "program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "protocol.h"
#include "terminal_program.h"
#include "window_platform.h"
#include "window_program.h"

namespace entry {

namespace {
constexpr int kCannotStart = 2;
}  // namespace

int runOnPlatform(const console::ProgramInfo& info,
                  const std::function<void(console::Console&)>& body) {
  if (!std::getenv(window::kFdVariable)) return terminal::runTerminalProgram(info, body);
  const int fd = window::windowFdFromEnvironment();
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s ei ole tiedostokuvaajan numero\n", program_invocation_short_name,
                 window::kFdVariable);
    return kCannotStart;
  }
  return window::runWindowProgram(fd, info, body);
}

}  // namespace entry
