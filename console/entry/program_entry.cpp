#include "program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "native_program.h"
#include "protocol.h"
#include "terminal_program.h"
#include "window_platform.h"
#include "window_program.h"

namespace entry {

int runOnPlatform(const console::ProgramInfo& info,
                  const std::function<void(console::Console&)>& body) {
  if (!std::getenv(window::kFdVariable)) return terminal::runTerminalProgram(info, body);
  const int fd = window::windowFdFromEnvironment();
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s ei ole tiedostokuvaajan numero\n", sys::programName(),
                 window::kFdVariable);
    return sys::kExitCannotStart;
  }
  return window::runWindowProgram(fd, info, body);
}

}  // namespace entry
