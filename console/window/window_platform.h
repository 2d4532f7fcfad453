// The emulated PC in the window of the window host: the program sends its
// frames, tones and bell over the inherited connection and reads its keys
// from it. The printer, the shell, exec and the signals are the native
// services', as for every native platform.
#pragma once

#include <memory>
#include <vector>

#include "console/platform.h"
#include "console/system/native_services.h"
#include "console/window/channel.h"
#include "console/window/protocol.h"

namespace window {

class WindowPlatform final : public console::Platform {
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
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  void leaveKeys(const std::vector<console::Key>& keys) override;
  // Ctrl+Break is the host's Break message; Ctrl+C comes as the key.
  bool hasBreakKey() const override { return true; }
  bool takeBreak() override;
  double secondsSinceMidnight() override;
  void playTone(int hertz, double seconds) override;
  void bell() override;
  console::PrinterStatus printerWrite(std::string_view bytes) override;
  console::PrinterStatus printerFinish() override;
  console::ShellStatus runShell(std::string_view commandLine) override;
  console::ExecStatus checkProgram(std::string_view file) override;
  console::ExecStatus execProgram(std::string_view file) override;

 private:
  void send(const std::vector<std::uint8_t>& message);
  // What a wait for a child asks.
  sys::WaitHooks childWait();
  // A key into `keys`, a Break noted, a hang-up ends the program.
  void take(const HostMessage& message, std::vector<console::Key>& keys);

  sys::NativeServices services_;
  Channel channel_;
  std::unique_ptr<console::Screen> sent_;  // the frame the host shows, if it is ours
  std::vector<std::uint8_t> packet_;
};

// The descriptor that GRILLI_WINDOW_FD names, or -1 when it names none.
int windowFdFromEnvironment();

}  // namespace window
