#include "console/window/host/program_group.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/system/process_start.h"
#include "console/window/protocol.h"

namespace window {

namespace {

constexpr int kKillWaitMs = 1000;
constexpr int kGroupPollMs = 5;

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
  sys::ProcessStart launch;
  launch.program = path;
  launch.args = {path};
  launch.env = sys::environmentWith(kFdVariable, std::to_string(connectionFd));
  launch.keepOpen = {connectionFd};
  launch.group = sys::ProcessStart::Group::OwnGroup;
  const sys::StartedProcess started = sys::startProcess(launch);
  if (started.pid < 0) return path + ": " + std::strerror(started.error);
  leader_ = started.pid;
  reaper_ = std::thread([this] { reap(); });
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
