// A piece of a test run in a forked child, for what must happen in a process
// of its own (signals, standard error, the process group), and how it ended.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <ostream>

namespace grilli::test {

// How a child ended: the status it exited with, or the signal that ended it.
struct ChildEnd {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;       // 0 when it exited

  bool operator==(const ChildEnd&) const = default;
};
ChildEnd exitedWith(int status);
ChildEnd killedBy(int signal);
std::ostream& operator<<(std::ostream& out, const ChildEnd& end);

// The child runs `body` and exits with what it returns (127 if it throws),
// without returning into the test. The child is killed and reaped when this
// goes unless `end` has seen it end.
class ForkedChild {
 public:
  explicit ForkedChild(const std::function<int()>& body);
  ~ForkedChild();
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  pid_t pid() const { return pid_; }  // -1 when the fork failed
  // How the child ended, waiting up to `seconds`; empty while it runs on.
  std::optional<ChildEnd> end(double seconds = 10);

 private:
  pid_t pid_ = -1;
  std::optional<ChildEnd> end_;
};

// Runs `body` in a forked child and tells how it ended; empty when it has not
// ended within `seconds` (it is killed then) or could not be forked.
std::optional<ChildEnd> runInChild(const std::function<int()>& body, double seconds = 10);

}  // namespace grilli::test
