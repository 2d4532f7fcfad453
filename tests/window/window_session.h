// The window host running for an end-to-end test on an X display of the
// test's own: keys through xdotool, what the window shows through the host's
// screen log and through screenshots, its processes through /proc.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/render/render.h"

namespace e2e {

class WindowSession {
 public:
  // Starts `window` of the game directory with `args` in an empty home
  // directory of its own, with the dummy audio driver.
  explicit WindowSession(const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});
  // Closes the window if it is still there, and ends anything left over.
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  pid_t hostPid() const { return pid_; }
  const std::string& home() const { return home_; }

  // The window's X id (waits for it to appear); empty when there is none.
  std::string windowId();
  // How many windows of the game the display has.
  int windowCount() const;
  std::string title();

  // The screen log: "mode N", 25 rows, "frames N".
  std::string screen() const;
  bool waitFor(const std::function<bool(const std::string&)>& predicate,
               double timeoutSeconds = 15) const;
  bool waitForText(const std::string& text, double timeoutSeconds = 15) const;

  // Key names as xdotool knows them ("Up", "Return", "adiaeresis", "2").
  void keys(const std::vector<std::string>& names);
  void type(const std::string& utf8);
  // Keys one after the other with no delay, in one go, as a fast typist's
  // keys come while the program is busy.
  void keysAtOnce(const std::vector<std::string>& names);
  // The key held down for `seconds` (the display repeats it meanwhile),
  // then let go.
  void hold(const std::string& name, double seconds);
  // As the close button of a window manager does.
  void closeWindow();
  // Another client destroys the window; the host's connection to the X
  // server is broken (as xkill does).
  void destroyWindow();
  void killXClient();
  // The window's pixels as they are on the display.
  std::optional<render::Frame> screenshot();

  // The host's exit status once it has ended, waiting up to the timeout.
  std::optional<int> waitExit(double timeoutSeconds = 15);
  std::string stderrText() const;

  // Live processes started from this session (the host's environment mark),
  // the host itself included while it runs.
  std::vector<pid_t> processes() const;
  // Children of the host that have ended but are not reaped.
  std::vector<pid_t> zombieChildren() const;
  // The program file that a process runs.
  static std::string executableOf(pid_t pid);
  static std::string commandOf(pid_t pid);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string home_;
  std::string mark_;
  std::string windowId_;
  bool focused_ = false;
};

}  // namespace e2e
