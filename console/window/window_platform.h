// The emulated PC in the window of the window host: the program sends its
// frames, tones and bell over the inherited connection and reads its keys
// from it. The printer, the shell, exec, the signals and the wait are the
// native platform's, as for every native front end.
#pragma once

#include <memory>
#include <vector>

#include "console/platform.h"
#include "console/system/native_platform.h"
#include "console/window/channel.h"
#include "console/window/protocol.h"

namespace window {

class WindowPlatform final : public sys::NativePlatform {
 public:
  // Takes over the connection `fd`; throws std::runtime_error when it is
  // not a connection to a window host.
  explicit WindowPlatform(int fd);
  ~WindowPlatform() override;
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  // Hands over what was printed, and the keys left to the program that
  // started this one (at the end of the program).
  void close();

  void present(const console::Screen& screen) override;
  // Ctrl+Break is the host's Break message; Ctrl+C comes as the key.
  bool hasBreakKey() const override { return true; }
  void playTone(int hertz, double seconds) override;
  void bell() override;
  // The window's title says for a while that an interrupted game goes on.
  void showResumed();

 private:
  void send(const std::vector<std::uint8_t>& message);
  // The host's messages on the connection: every one that has come.
  int keyDescriptor() const override { return channel_.fd(); }
  void takeArrivedKeys(std::vector<console::Key>& keys) override;
  // A key into `keys`, a Break noted, a hang-up ends the program.
  void take(const HostMessage& message, std::vector<console::Key>& keys);
  // A command draws in the window too: the next frame is sent whole again.
  void takeBackFromCommand() override { sent_.reset(); }

  Channel channel_;
  std::unique_ptr<console::Screen> sent_;  // the frame the host shows, if it is ours
  std::vector<std::uint8_t> packet_;
};

// The descriptor that GRILLI_WINDOW_FD names, or -1 when it names none.
int windowFdFromEnvironment();

}  // namespace window
