#include "console/terminal/terminal_program.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "console/system/native_program.h"
#include "console/terminal/terminal_platform.h"
#include "language/catalogue.h"

namespace terminal {

int runTerminalProgram(const console::ProgramInfo& info,
                       const std::function<void(console::Console&)>& body) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(
        stderr, "%s: %s\n", sys::programName(),
        language::utf8(MSG("käynnistä ohjelma päätteessä (syöte tai tuloste ei ole pääte)"))
            .c_str());
    return sys::kExitCannotStart;
  }
  return sys::runNativeProgram([] { return std::make_unique<TerminalPlatform>(); }, info, body);
}

}  // namespace terminal
