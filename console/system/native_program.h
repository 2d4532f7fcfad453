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

// `makePlatform` returns a std::unique_ptr to a platform with a close() that
// gives its device back; a failure to make it is one line on stderr and
// kExitCannotStart. Returns the exit status; after a successful
// `runProgram` it does not return at all.
template <typename MakePlatform>
int runNativeProgram(MakePlatform makePlatform, const console::ProgramInfo& info,
                     const std::function<void(console::Console&)>& body) {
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
    status = console::runConsoleProgram(*platform, info, body);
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
