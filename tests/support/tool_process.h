// A test's outside tools (tmux, Xvfb, xterm, a CUPS scheduler, the window
// host, a program on a pseudo-terminal) start the way the program starts its
// own children: through sys::startProcess, never a fork of the test's own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "console/system/process_start.h"

namespace grilli::test {

// The file that `name` runs, looked up on PATH as a shell does (a name with
// a slash is taken as it is); `name` itself when PATH has none.
std::string programOnPath(const std::string& name);

// The start of `argv` (argv[0] looked up on PATH) in this process's
// environment; the caller sets the descriptors and the group.
sys::ProcessStart toolStart(const std::vector<std::string>& argv);

// Starts it and gives the child's id; throws std::runtime_error naming the
// program and the reason when it cannot start.
pid_t startTool(const sys::ProcessStart& start);

// A descriptor of this process for a child's standard input or output:
// close-on-exec here, closed when it goes.
class ChildFd {
 public:
  // Opens `path`; throws std::runtime_error when it cannot.
  ChildFd(const std::string& path, int flags, mode_t mode = 0644);
  ~ChildFd();
  ChildFd(const ChildFd&) = delete;
  ChildFd& operator=(const ChildFd&) = delete;

  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace grilli::test
