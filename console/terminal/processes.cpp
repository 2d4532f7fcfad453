/*
 * Starts other programs either as a child that is waited for or in place of this process. A shell
 * command becomes a launch description whose PATH has the caller's directory first; runChild
 * forks, execs and waits, and hands back an errno when the start failed. The in-place route turns
 * a file name into a path, which can be checked first, and then execs it directly. Both routes
 * translate errno values into the console's status codes. No state is kept between calls, though
 * SIGINT and SIGQUIT may be ignored process-wide while a child runs.
 */
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace terminal {

namespace {

constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

// The result points into `strings`, which must outlive it unchanged; the null at the end is what
// execve stops at.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Moves `fd` to `target` in the child, where only async-signal-safe calls
// are allowed.
void moveFd(int fd, int target) {
  // The copy dup2 makes does not carry close-on-exec, so it stays open in the new program.
  if (fd >= 0 && fd != target) dup2(fd, target);
}

}  // namespace

std::string executableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink writes no terminating null, so the length has to come from `n`.
  std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string pathWithFirst(const std::string& dir, const char* path) {
  const std::string rest = (path && *path) ? path : kDefaultPath;
  // An empty `dir` is left out because an empty PATH entry means the current directory.
  return dir.empty() ? rest : dir + ":" + rest;
}

std::string findOnPath(std::string_view name, const char* path) {
  const std::string dirs = (path && *path) ? path : kDefaultPath;
  std::size_t start = 0;
  // `<=` lets the empty entry after a trailing colon count: for "/bin:" the second round has start
  // 5, equal to the size, and looks in ".".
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

std::vector<std::string> environmentWithPath(const std::string& path) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, "PATH=", 5) != 0) env.emplace_back(*e);
  }
  env.push_back("PATH=" + path);
  return env;
}

ChildResult runChild(const ChildLaunch& launch) {
  // Everything the child needs is made before the fork: the audio thread
  // may hold the allocator's lock at that moment.
  std::vector<std::string> args = launch.args;
  std::vector<std::string> env = launch.env;
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);

  int report[2];
  // Close-on-exec makes a successful exec close the child's write end, so the parent reads end of
  // file; only a failed exec sends an errno.
  if (pipe2(report, O_CLOEXEC) != 0) return {errno, 0};

  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Set before the fork, so that no Ctrl+C can reach the parent between the fork and the wait.
  if (launch.ignoreInterrupts) {
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
  }

  const pid_t pid = fork();
  if (pid == 0) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    // Ignored signals stay ignored across exec, as does the signal mask, so both are reset here
    // for the new program.
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    moveFd(launch.stdinFd, 0);
    moveFd(launch.stdoutFd, 1);
    moveFd(launch.stderrFd, 2);
    execve(launch.program.c_str(), argv.data(), envp.data());
    // Saved at once, since write may change errno.
    const int err = errno;
    [[maybe_unused]] const ssize_t w = write(report[1], &err, sizeof err);
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }

  ChildResult result;
  if (pid < 0) {
    result.startError = errno;
  } else {
    // With its own write end open, the parent's read would never see end of file.
    close(report[1]);
    report[1] = -1;
    int err = 0;
    ssize_t n;
    do {
      n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof err)) result.startError = err;
    // Also reaps a child whose exec failed; its status is then exit code 127, so startError has to
    // be looked at first.
    while (waitpid(pid, &result.waitStatus, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  if (report[1] >= 0) close(report[1]);
  if (launch.ignoreInterrupts) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
  }
  return result;
}

console::ShellStatus runShellCommand(std::string_view line, const std::string& ownDir) {
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.args = {"sh", "-c", std::string(line)};
  launch.env = environmentWithPath(pathWithFirst(ownDir, std::getenv("PATH")));
  launch.ignoreInterrupts = true;
  const ChildResult r = runChild(launch);
  // A command that fails still counts as Ran; only a shell that did not start is an error.
  return r.startError ? shellStatusForError(r.startError) : console::ShellStatus::Ran;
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
  // Tested before access, which grants X_OK on a directory that may be searched.
  if (S_ISDIR(st.st_mode)) return console::ExecStatus::AccessDenied;
  if (access(path.c_str(), X_OK) != 0) return execStatusForError(errno);
  // Loading the program takes a file handle, as it did on the PC.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Other open failures are passed over: a file may be executable without being readable.
    if (errno == EMFILE || errno == ENFILE) return console::ExecStatus::TooManyFiles;
  } else {
    close(fd);
  }
  return console::ExecStatus::Ok;
}

console::ExecStatus execInPlace(std::string_view file) {
  const std::string path = programPath(file);
  std::string name(file);
  char* argv[] = {name.data(), nullptr};
  execv(path.c_str(), argv);
  // Reached only when execv failed, so errno is set.
  return execStatusForError(errno);
}

}  // namespace terminal
