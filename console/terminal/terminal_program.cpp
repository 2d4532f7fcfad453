#include "terminal_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "own_directory.h"
#include "terminal_platform.h"

namespace terminal {

namespace {

constexpr int kCannotStart = 2;
constexpr int kInternalError = 70;

const char* programName() { return program_invocation_short_name; }

}  // namespace

int runTerminalProgram(const console::ProgramInfo& info,
                       const std::function<void(console::Console&)>& body) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: käynnistä ohjelma päätteessä (syöte tai tuloste ei ole pääte)\n",
                 programName());
    return kCannotStart;
  }
  // The game's files lie beside its executable, wherever it is started from.
  if (const int err = sys::enterOwnDirectory(); err != 0) {
    std::fprintf(stderr, "%s: ohjelman hakemistoon ei päästä: %s\n", programName(),
                 std::strerror(err));
    return kCannotStart;
  }

  std::unique_ptr<TerminalPlatform> platform;
  try {
    platform = std::make_unique<TerminalPlatform>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programName(), e.what());
    return kCannotStart;
  }

  int status = kInternalError;
  const char* failure = nullptr;
  std::string what;
  try {
    status = console::runConsoleProgram(*platform, info, body);
  } catch (const std::exception& e) {
    what = e.what();
    failure = what.c_str();
  } catch (...) {
    failure = "tuntematon poikkeus";
  }
  platform->close();
  if (failure) {
    std::fprintf(stderr, "%s: sisäinen virhe: %s\n", programName(), failure);
    return kInternalError;
  }
  return status;
}

}  // namespace terminal
