/*
 * Finds executables, runs shell commands and replaces this process with another program, turning
 * errno values into the console's status codes. A shell command is described in a ProcessStart and
 * handed to runChild, with a pipe beside it for the keys it leaves unread. The exec pair shares
 * one naming rule, so checkExecutable looks at the same file that execInPlace later starts.
 */
#include "console/system/programs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console/system/keys_back.h"

namespace sys {

namespace {

constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

}  // namespace

std::string pathWithFirst(const std::string& dir, const char* path) {
  const std::string rest = (path && *path) ? path : kDefaultPath;
  // An empty `dir` adds no colon, since an empty PATH entry means the current directory.
  return dir.empty() ? rest : dir + ":" + rest;
}

std::string findOnPath(std::string_view name, const char* path) {
  const std::string dirs = (path && *path) ? path : kDefaultPath;
  std::size_t start = 0;
  // The `<=` lets a trailing colon count as a last, empty entry: for "/bin:" the second pass
  // starts at 5, the string's size, and searches ".".
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + std::string(name);
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return {};
}

console::ShellStatus shellStatusForError(int err) {
  return err == ENOMEM ? console::ShellStatus::OutOfMemory : console::ShellStatus::CannotStart;
}

console::ExecStatus execStatusForError(int err) {
  switch (err) {
    case 0: return console::ExecStatus::Ok;
    case ENOENT:
    case ENOTDIR: return console::ExecStatus::NotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return console::ExecStatus::AccessDenied;
    case EMFILE:
    case ENFILE: return console::ExecStatus::TooManyFiles;
    default: return console::ExecStatus::OtherFailure;
  }
}

ShellRun runShellCommand(std::string_view line, const std::string& ownDir, const WaitHooks& hooks) {
  ProcessStart launch;
  launch.program = "/bin/sh";
  launch.args = {"sh", "-c", std::string(line)};
  launch.env = environmentWith("PATH", pathWithFirst(ownDir, std::getenv("PATH")));
  launch.group = ProcessStart::Group::OwnSession;
  // The command's keys come back to this program, not to the one that
  // started it.
  const std::string inherited = std::string(kKeysBackVariable) + "=";
  // environmentWith copies this process's own environment, so an inherited entry must go before
  // the new one is added. The "=" in the prefix spares longer names that begin alike.
  std::erase_if(launch.env, [&](const std::string& e) { return e.rfind(inherited, 0) == 0; });
  KeysBackPipe keysBack;
  if (const std::string entry = keysBack.environmentEntry(); !entry.empty()) {
    launch.env.push_back(entry);
    launch.keepOpen.push_back(keysBack.childFd());
  }
  const ChildResult r = runChild(launch, hooks);
  ShellRun run;
  run.keysLeft = keysBack.take();
  // Only a failure to start changes the status; how the command itself ended is not reported.
  if (r.startError) run.status = shellStatusForError(r.startError);
  return run;
}

std::string programPath(std::string_view file) {
  std::string path(file);
  if (path.find('/') == std::string::npos) path = "./" + path;
  return path;
}

console::ExecStatus checkExecutable(std::string_view file) {
  const std::string path = programPath(file);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return execStatusForError(errno);
  // Tested before access, because a directory with search permission passes X_OK.
  if (S_ISDIR(st.st_mode)) return console::ExecStatus::AccessDenied;
  if (access(path.c_str(), X_OK) != 0) return execStatusForError(errno);
  // Loading the program takes a file handle, as it did on the PC.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Other failures to open still give Ok: a program may be executable without being readable.
  if (fd < 0) {
    if (errno == EMFILE || errno == ENFILE) return console::ExecStatus::TooManyFiles;
  } else {
    close(fd);
  }
  return console::ExecStatus::Ok;
}

console::ExecStatus execInPlace(std::string_view file, const std::vector<std::string>& entries) {
  const std::string path = programPath(file);
  std::string name(file);
  // argv[0] is the name as given, so "PROG" stays "PROG" although "./PROG" is started.
  char* argv[] = {name.data(), nullptr};
  std::vector<std::string> env = environmentWith(entries);
  std::vector<char*> envp;
  // These pointers lead into the strings of `env`, which must stay unchanged until execve.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  execve(path.c_str(), argv, envp.data());
  return execStatusForError(errno);
}

}  // namespace sys
