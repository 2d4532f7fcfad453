// Standard error to /dev/null while it lives, for libraries that talk there
// of what is none of the player's business (a terminal's screen, or a
// display server that is not running).
#pragma once

namespace sys {

// Back on destruction. `onlyTerminal`: leave a standard error that is not
// the terminal as it is (a log keeps what it gets).
class QuietStderr {
 public:
  explicit QuietStderr(bool onlyTerminal = false) : onlyTerminal_(onlyTerminal) { hide(); }
  ~QuietStderr() { show(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  void hide();
  void show();

 private:
  bool onlyTerminal_;
  int saved_ = -1;
};

}  // namespace sys
