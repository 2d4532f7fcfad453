/*
 * Picks the platform from one environment variable: when it is unset the program runs on the
 * terminal, and when it is set its value has to yield a descriptor. A set but unusable value ends
 * with a message and its own exit status rather than falling back to the terminal.
 */
#include "console/entry/program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "console/system/native_program.h"
#include "console/terminal/terminal_program.h"
#include "console/window/protocol.h"
#include "console/window/window_platform.h"
#include "console/window/window_program.h"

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
