#include "window_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "own_directory.h"
#include "window_platform.h"

namespace window {

namespace {

constexpr int kCannotStart = 2;
constexpr int kInternalError = 70;

const char* programName() { return program_invocation_short_name; }

}  // namespace

int runWindowProgram(int fd, const console::ProgramInfo& info,
                     const std::function<void(console::Console&)>& body) {
  if (const int err = sys::enterOwnDirectory(); err != 0) {
    std::fprintf(stderr, "%s: ohjelman hakemistoon ei päästä: %s\n", programName(),
                 std::strerror(err));
    return kCannotStart;
  }
  std::unique_ptr<WindowPlatform> platform;
  try {
    platform = std::make_unique<WindowPlatform>(fd);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programName(), e.what());
    return kCannotStart;
  }
  try {
    const int status = console::runConsoleProgram(*platform, info, body);
    platform->close();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: sisäinen virhe: %s\n", programName(), e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: sisäinen virhe: tuntematon poikkeus\n", programName());
  }
  return kInternalError;
}

}  // namespace window
