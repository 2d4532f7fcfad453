// An X display of the test's own: Xvfb on a free display number, which it
// picks itself (-displayfd), ended with the test. DISPLAY names it for this
// process and everything the test starts.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class XvfbDisplay {
 public:
  // Throws std::runtime_error when Xvfb cannot be started.
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace e2e
