// The programs that draw in the window: the first one, started by the host as
// the leader of a process group of its own, and whatever it starts (the game
// in its place, the animation player through the shell). The host is their
// subreaper, so every one of them is reaped here and none is left behind.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace window {

class ProgramGroup {
 public:
  // Called from the reaping thread when the first program has ended, with
  // its exit status (128 plus the signal's number after a signal).
  using OnExit = std::function<void(int status)>;

  ProgramGroup() = default;
  ~ProgramGroup();
  ProgramGroup(const ProgramGroup&) = delete;
  ProgramGroup& operator=(const ProgramGroup&) = delete;

  // Starts `path` with the descriptor `connectionFd` inherited and named in
  // the environment variable of the connection. Returns the error text when
  // the program cannot be started.
  std::optional<std::string> start(const std::string& path, int connectionFd, OnExit onExit);

  // Ends the programs as a hang-up does: waits up to `graceMs` for the first
  // program to end by itself, then sends SIGHUP to the group and at last
  // SIGKILL, and reaps every child. Returns the first program's exit status.
  int end(int graceMs);

  bool running() const;

 private:
  void reap();
  bool waitForExit(int timeoutMs);
  // Whether the group has no member left within `timeoutMs`.
  bool groupGone(int timeoutMs) const;

  pid_t leader_ = -1;
  std::thread reaper_;
  mutable std::mutex mutex_;
  std::condition_variable exited_;
  std::condition_variable reaped_;
  std::optional<int> status_;
  bool reaperDone_ = false;
  OnExit onExit_;
};

// The exit status of a wait status as a shell reports it.
int exitStatusOf(int waitStatus);

}  // namespace window
