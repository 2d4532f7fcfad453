#include "console/system/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace sys {

namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Everything the child does between the fork and the exec, worked out
// before the fork: the child makes system calls only, on memory it shares
// with this process, where another thread may hold the allocator's lock.
struct ChildSteps {
  const char* program = nullptr;
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  ProcessStart::Group group = ProcessStart::Group::Inherited;
  const char* terminal = nullptr;  // nullptr: the moves below instead
  int moves[3][2] = {{-1, 0}, {-1, 1}, {-1, 2}};
  const int* keep = nullptr;
  std::size_t keepCount = 0;
  bool closeOthers = false;
  pid_t starter = -1;  // this process, whose end is the child's hang-up
  // The errno of the step that failed, written by the child.
  volatile int error = 0;
};

[[noreturn]] void fail(ChildSteps& steps) {
  steps.error = errno;
  _exit(127);
}

void closeAbove(int first) {
  if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
  rlimit limit{};
  const rlim_t end = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
  for (rlim_t fd = static_cast<rlim_t>(first); fd < end; ++fd) close(static_cast<int>(fd));
}

// Runs in the child until its exec: the signals a program expects to start
// with (default dispositions; none blocked, which comes last, when nothing
// of this program's handlers is left), a group or session of its own, its
// descriptors, and a hang-up when the thread that started it ends.
[[noreturn]] void runSteps(ChildSteps& steps) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &byDefault, nullptr);
  }
  const ProcessStart::Group group = steps.terminal ? ProcessStart::Group::OwnSession : steps.group;
  if (group == ProcessStart::Group::OwnSession && setsid() < 0) fail(steps);
  if (group == ProcessStart::Group::OwnGroup && setpgid(0, 0) != 0) fail(steps);
  // The starter may have ended before the hang-up was asked for.
  if (prctl(PR_SET_PDEATHSIG, SIGHUP) != 0) fail(steps);
  if (getppid() != steps.starter) _exit(128 + SIGHUP);
  if (steps.terminal) {
    // A session's leader, which has no controlling terminal yet, opens the
    // terminal without O_NOCTTY, so it becomes its controlling terminal.
    const int fd = open(steps.terminal, O_RDWR);
    if (fd < 0) fail(steps);
    for (const int target : {0, 1, 2}) {
      if (fd != target && dup2(fd, target) < 0) fail(steps);
    }
    if (fd > 2) close(fd);
  } else {
    for (const auto& [fd, target] : steps.moves) {
      if (fd >= 0 && fd != target && dup2(fd, target) < 0) fail(steps);
    }
  }
  for (std::size_t i = 0; i < steps.keepCount; ++i) {
    if (fcntl(steps.keep[i], F_SETFD, 0) != 0) fail(steps);
  }
  if (steps.closeOthers) closeAbove(3);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(steps.program, steps.argv, steps.envp);
  fail(steps);
}

}  // namespace

StartedProcess startProcess(const ProcessStart& start) {
  if (start.closeOthers && !start.keepOpen.empty()) return {-1, EINVAL};
  std::vector<std::string> args = start.args;
  std::vector<std::string> env = start.env;
  if (args.empty()) args.push_back(start.program);
  const std::vector<char*> argv = pointers(args);
  const std::vector<char*> envp = pointers(env);
  ChildSteps steps;
  steps.program = start.program.c_str();
  steps.argv = argv.data();
  steps.envp = envp.data();
  steps.group = start.group;
  steps.terminal = start.terminal.empty() ? nullptr : start.terminal.c_str();
  steps.moves[0][0] = start.stdinFd;
  steps.moves[1][0] = start.stdoutFd;
  steps.moves[2][0] = start.stderrFd;
  steps.keep = start.keepOpen.data();
  steps.keepCount = start.keepOpen.size();
  steps.closeOthers = start.closeOthers;
  steps.starter = getpid();
  // No handler of this program runs in the child, which shares its memory:
  // every signal waits until the child has made its exec, or has put the
  // default dispositions in place.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  // This thread waits until the child's exec, which reports its failure in
  // the memory they share.
  const pid_t pid = vfork();
  if (pid == 0) runSteps(steps);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0) return {-1, forkError};
  if (const int err = steps.error; err != 0) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return {-1, err};
  }
  return {pid, 0};
}

std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  // "NAME=" of an entry, the part that names what it sets.
  const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& given : entries) replaced = replaced || nameOf(given) == nameOf(entry);
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), entries.begin(), entries.end());
  return env;
}

std::vector<std::string> environmentWith(std::string_view name, const std::string& value) {
  return environmentWith({std::string(name) + "=" + value});
}

}  // namespace sys
