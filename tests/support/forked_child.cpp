/*
 * Forks in the constructor, polls for the end in end() and cleans up in the destructor. `end_`
 * records that the child has been reaped; from then on its pid may belong to another process, so
 * it is neither waited for nor killed again.
 */
#include "tests/support/forked_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace grilli::test {

ChildEnd exitedWith(int status) { return ChildEnd{status, 0}; }

ChildEnd killedBy(int signal) { return ChildEnd{-1, signal}; }

std::ostream& operator<<(std::ostream& out, const ChildEnd& end) {
  if (end.signal != 0) return out << "killed by signal " << end.signal;
  return out << "exited with " << end.exitStatus;
}

ForkedChild::ForkedChild(const std::function<int()>& body) {
  pid_ = fork();
  if (pid_ != 0) return;
  int status = 127;
  try {
    status = body();
  } catch (...) {
  }
  // Skips the exit handlers and the flushing of stdio buffers copied from the parent, whose output
  // would otherwise appear twice.
  _exit(status);
}

ForkedChild::~ForkedChild() {
  if (pid_ <= 0 || end_) return;
  kill(pid_, SIGKILL);
  // A signal can interrupt the wait; giving up then would leave a zombie.
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::optional<ChildEnd> ForkedChild::end(double seconds) {
  if (end_ || pid_ <= 0) return end_;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      end_ = WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : exitedWith(WEXITSTATUS(status));
      return end_;
    }
    if (std::chrono::steady_clock::now() >= limit) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::optional<ChildEnd> runInChild(const std::function<int()>& body, double seconds) {
  ForkedChild child(body);
  return child.end(seconds);
}

}  // namespace grilli::test
