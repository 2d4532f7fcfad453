// Other programs: the shell that runs a command line, the exec that puts
// another program file in this one's place, and the helpers they share with
// the print queue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace terminal {

// The directory that holds this program's executable (from /proc/self/exe).
std::string executableDirectory();

// A PATH value with `dir` first, before the directories of `path` (a null
// or empty `path` gives the system's usual directories).
std::string pathWithFirst(const std::string& dir, const char* path);

// The full name of an executable called `name` in the directories of `path`,
// or an empty string.
std::string findOnPath(std::string_view name, const char* path);

// How a failure to start a child process reads to the program.
console::ShellStatus shellStatusForError(int err);
console::ExecStatus execStatusForError(int err);

// A child process to start and wait for. Unset descriptors are inherited.
struct ChildLaunch {
  std::string program;            // full file name
  std::vector<std::string> args;  // argv, including argv[0]
  std::vector<std::string> env;   // NAME=value entries
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
  // Like system(3): Ctrl+C and Ctrl+\ belong to the child while it runs.
  bool ignoreInterrupts = false;
};

struct ChildResult {
  int startError = 0;  // errno of a fork or exec that failed, 0 when the child ran
  int waitStatus = 0;  // as waitpid gives it
};

ChildResult runChild(const ChildLaunch& launch);

// The environment of this process with PATH replaced.
std::vector<std::string> environmentWithPath(const std::string& path);

// Runs "/bin/sh -c line" with `ownDir` first on PATH and waits for it.
console::ShellStatus runShellCommand(std::string_view line, const std::string& ownDir);

// The file that exec starts for a program file named as the PC names it:
// in the current directory, unless the name has a directory of its own.
std::string programPath(std::string_view file);

// Whether `execInPlace` can start the file.
console::ExecStatus checkExecutable(std::string_view file);

// Replaces this process with the program; returns only on failure.
console::ExecStatus execInPlace(std::string_view file);

}  // namespace terminal
