#include "console/window/host/program_group.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "console/window/protocol.h"

extern char** environ;

namespace window {

namespace {

constexpr int kKillWaitMs = 1000;
constexpr int kGroupPollMs = 5;

// argv and the environment built before fork, so the child only calls
// what is safe between fork and exec.
struct Launch {
  std::vector<std::string> strings;
  std::vector<char*> argv, envp;
};

Launch makeLaunch(const std::string& path, int fd) {
  Launch l;
  l.strings.push_back(path);
  const std::string prefix = std::string(kFdVariable) + "=";
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) l.strings.emplace_back(*e);
  }
  l.strings.push_back(prefix + std::to_string(fd));
  l.argv = {l.strings[0].data(), nullptr};
  for (std::size_t i = 1; i < l.strings.size(); ++i) l.envp.push_back(l.strings[i].data());
  l.envp.push_back(nullptr);
  return l;
}

}  // namespace

int exitStatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

ProgramGroup::~ProgramGroup() {
  if (leader_ > 0) end(0);
}

std::optional<std::string> ProgramGroup::start(const std::string& path, int connectionFd,
                                               OnExit onExit) {
  onExit_ = std::move(onExit);
  // Orphans of the group (a player whose game died) come to the host.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  Launch launch = makeLaunch(path, connectionFd);
  // The child reports a failed exec through this pipe; a successful exec
  // closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t pid = fork();
  if (pid < 0) {
    const int err = errno;
    close(report[0]);
    close(report[1]);
    return std::string("fork: ") + std::strerror(err);
  }
  if (pid == 0) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD}) {
      sigaction(sig, &dfl, nullptr);
    }
    const int flags = fcntl(connectionFd, F_GETFD);
    fcntl(connectionFd, F_SETFD, flags & ~FD_CLOEXEC);
    execve(launch.argv[0], launch.argv.data(), launch.envp.data());
    const int err = errno;
    (void)!write(report[1], &err, sizeof err);
    _exit(127);
  }
  setpgid(pid, pid);
  close(report[1]);
  int err = 0;
  ssize_t n;
  do {
    n = read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  leader_ = pid;
  reaper_ = std::thread([this] { reap(); });
  if (n == static_cast<ssize_t>(sizeof err)) {
    end(0);
    return path + ": " + std::strerror(err);
  }
  return std::nullopt;
}

void ProgramGroup::reap() {
  for (;;) {
    int waitStatus = 0;
    const pid_t pid = waitpid(-1, &waitStatus, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;  // no children left
    }
    if (pid != leader_) continue;
    const int status = exitStatusOf(waitStatus);
    {
      std::lock_guard lock(mutex_);
      status_ = status;
    }
    exited_.notify_all();
    if (onExit_) onExit_(status);
  }
  std::lock_guard lock(mutex_);
  reaperDone_ = true;
  reaped_.notify_all();
}

bool ProgramGroup::waitForExit(int timeoutMs) {
  std::unique_lock lock(mutex_);
  return exited_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return status_.has_value(); });
}

bool ProgramGroup::running() const {
  std::lock_guard lock(mutex_);
  return leader_ > 0 && !status_;
}

bool ProgramGroup::groupGone(int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A member that has ended counts until it is reaped, which the reaping
  // thread does at once.
  while (killpg(leader_, 0) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kGroupPollMs));
  }
  return true;
}

int ProgramGroup::end(int graceMs) {
  if (leader_ <= 0) return 0;
  waitForExit(graceMs);
  // The rest of the group: a player the game was waiting for, or the game
  // itself when it did not end on the hang-up.
  if (!groupGone(0)) {
    killpg(leader_, SIGHUP);
    killpg(leader_, SIGCONT);
    if (!groupGone(kKillWaitMs)) {
      killpg(leader_, SIGKILL);
      groupGone(kKillWaitMs);
    }
  }
  waitForExit(kKillWaitMs);
  // The reaping thread ends when no child is left; a child that left the
  // group and lives on is not waited for.
  bool reaped;
  {
    std::unique_lock lock(mutex_);
    reaped = reaped_.wait_for(lock, std::chrono::milliseconds(kKillWaitMs),
                              [this] { return reaperDone_; });
  }
  if (reaped) {
    reaper_.join();
  } else {
    reaper_.detach();
  }
  leader_ = -1;
  std::lock_guard lock(mutex_);
  return status_.value_or(1);
}

}  // namespace window
