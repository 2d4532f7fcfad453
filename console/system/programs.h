// Other programs: the shell that runs a command line, the exec that puts
// another program file in this one's place, and the path search they share
// with the print queue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/system/child_process.h"

namespace sys {

// A PATH value with `dir` first, before the directories of `path` (a null
// or empty `path` gives the system's usual directories).
std::string pathWithFirst(const std::string& dir, const char* path);

// The full name of an executable called `name` in the directories of `path`,
// or an empty string.
std::string findOnPath(std::string_view name, const char* path);

// How a failure to start a child process reads to the program.
console::ShellStatus shellStatusForError(int err);
console::ExecStatus execStatusForError(int err);

// What a shell command came to.
struct ShellRun {
  console::ShellStatus status = console::ShellStatus::Ran;
  // The keys that the command's programs read and left in the keyboard
  // buffer, in the order typed.
  std::vector<console::Key> keysLeft;
};

// Runs "/bin/sh -c line" with `ownDir` first on PATH and waits for it as
// `hooks` allow. The command runs in a session of its own (see runChild),
// so that everything it starts ends with it; without hooks the wait lasts
// until the command ends.
ShellRun runShellCommand(std::string_view line, const std::string& ownDir,
                         const WaitHooks& hooks = {});

// The file that exec starts for a program file named as the PC names it:
// in the current directory, unless the name has a directory of its own.
std::string programPath(std::string_view file);

// Whether `execInPlace` can start the file.
console::ExecStatus checkExecutable(std::string_view file);

// Replaces this process with the program, its environment this one's with
// `entries` ("NAME=value") in place of the same names; returns only on
// failure.
console::ExecStatus execInPlace(std::string_view file,
                                const std::vector<std::string>& entries = {});

}  // namespace sys
