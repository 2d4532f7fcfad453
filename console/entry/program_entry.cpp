/*
 * Picks the front end for one run and starts the program on it, with or without the journal. Both
 * public entries hand runOnFrontEnd a callback that takes the platform. The one from
 * runChainProgram goes through runJournaled, and the journal's messages are told only after the
 * front end has returned.
 */
#include "console/entry/program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "console/entry/journaled_run.h"
#include "console/system/native_program.h"
#include "console/terminal/terminal_program.h"
#include "console/window/protocol.h"
#include "console/window/window_platform.h"
#include "console/window/window_program.h"

namespace entry {

namespace {

int runOnFrontEnd(const sys::ProgramRun& run) {
  if (!std::getenv(window::kFdVariable)) return terminal::runTerminalProgram(run);
  const int fd = window::windowFdFromEnvironment();
  // A variable that is set but yields no descriptor ends the start; there is no falling back to
  // the terminal.
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s ei ole tiedostokuvaajan numero\n", sys::programName(),
                 window::kFdVariable);
    return sys::kExitCannotStart;
  }
  return window::runWindowProgram(fd, run);
}

}  // namespace

int runOnPlatform(const console::ProgramInfo& info,
                  const std::function<void(console::Console&)>& body) {
  return runOnFrontEnd(sys::consoleRun(info, body));
}

int runChainProgram(const console::ProgramInfo& info,
                    const std::function<void(console::Console&)>& body,
                    const std::vector<std::string>& chain) {
  const int status =
      runOnFrontEnd([&](console::Platform& platform, const std::function<void()>& showResumed) {
        return runJournaled(platform, info, body, chain, showResumed);
      });
  tellWhatTheJournalSaid();
  return status;
}

}  // namespace entry
