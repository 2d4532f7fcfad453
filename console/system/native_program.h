// The start and the end that every native platform's program shares: the
// standard descriptors open, the end with the program that started it
// through a command, the directory of its own executable as the
// current directory, the platform made, the body run on a console, the
// platform given back on every way out, and an exception that escapes
// reported in one line.
#pragma once

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "console/run_program.h"
#include "console/system/keys_back.h"
#include "console/system/own_directory.h"
#include "console/system/standard_descriptors.h"
#include "language/catalogue.h"

namespace sys {

// Exit statuses of a program that never got its console going, beside the
// console's own (kExitNormal, kExitRuntimeError, kExitBreak).
inline constexpr int kExitCannotStart = 2;
inline constexpr int kExitInternalError = 70;

inline const char* programName() { return program_invocation_short_name; }

// What a native program runs once its platform is made: the program on it,
// to its exit status. `showResumed` tells the player beside the screen that
// an interrupted game goes on, where the front end has a place for it (the
// window's title); elsewhere it is empty.
using ProgramRun =
    std::function<int(console::Platform& platform, const std::function<void()>& showResumed)>;

// The program's body on a console, and nothing around it.
inline ProgramRun consoleRun(const console::ProgramInfo& info,
                             const std::function<void(console::Console&)>& body) {
  return [info, body](console::Platform& platform, const std::function<void()>&) {
    return console::runConsoleProgram(platform, info, body);
  };
}

// `makePlatform` returns a std::unique_ptr to a platform with a close() that
// gives its device back; a failure to make it is one line on stderr and
// kExitCannotStart. `run` is given the platform. Returns the exit status;
// after a successful `runProgram` it does not return at all.
template <typename MakePlatform, typename Run>
int runNativeProgram(MakePlatform makePlatform, Run run) {
  openStandardDescriptors();
  if (!endWithStarter()) return 128 + SIGHUP;
  // The game's files lie beside its executable, wherever it is started from.
  if (const int err = enterOwnDirectory(); err != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", programName(),
                 language::utf8(MSG("ohjelman hakemistoon ei päästä")).c_str(), std::strerror(err));
    return kExitCannotStart;
  }
  decltype(makePlatform()) platform;
  try {
    platform = makePlatform();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programName(), e.what());
    return kExitCannotStart;
  }
  int status = kExitInternalError;
  std::string failure;
  try {
    status = run(*platform);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = language::utf8(MSG("tuntematon poikkeus"));
  }
  platform->close();
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", programName(),
                 language::utf8(MSG("sisäinen virhe")).c_str(), failure.c_str());
    return kExitInternalError;
  }
  return status;
}

}  // namespace sys
