/*
 * Starts a program only when both standard input and standard output are a terminal, then leaves
 * the run to runNativeProgram, giving it a way to make the platform.
 */
#include "console/terminal/terminal_program.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "console/system/native_program.h"
#include "console/terminal/terminal_platform.h"
#include "language/catalogue.h"

namespace terminal {

int runTerminalProgram(const sys::ProgramRun& run) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    // The message goes to stderr because stdout may be the stream that is redirected.
    std::fprintf(
        stderr, "%s: %s\n", sys::programName(),
        language::utf8(MSG("käynnistä ohjelma päätteessä (syöte tai tuloste ei ole pääte)"))
            .c_str());
    return sys::kExitCannotStart;
  }
  // A terminal has no place beside the screen to say anything in.
  return sys::runNativeProgram([] { return std::make_unique<TerminalPlatform>(); },
                               [&run](TerminalPlatform& platform) { return run(platform, {}); });
}

int runTerminalProgram(const console::ProgramInfo& info,
                       const std::function<void(console::Console&)>& body) {
  // The body becomes a ProgramRun, so both forms pass the same terminal check.
  return runTerminalProgram(sys::consoleRun(info, body));
}

}  // namespace terminal
