// The machine's programs in one process, as the PC ran them one after the
// other on one screen: `runProgram` ends the running program and starts the
// named one in its place, and the command interpreter runs the animation
// player and returns. Every device is passed on to the platform below.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/platform.h"

namespace web {

// A program file that the host can start, with its module name and body.
struct HostedProgram {
  std::string file;
  console::ProgramInfo info;
  std::function<void(console::Console&)> body;
};

// What the command interpreter prints for a command it cannot find.
inline constexpr std::string_view kBadCommand = "Bad command or file name";

class ProgramHost : public console::Platform {
 public:
  // `programs`: the files that `runProgram` can start; `commandName` and
  // `command` the one program the command interpreter knows (it is given
  // the words after its name and prints what it returns, if anything).
  using Command = std::function<std::string(ProgramHost&, const std::vector<std::string>& args)>;
  ProgramHost(console::Platform& devices, std::vector<HostedProgram> programs,
              std::string commandName, Command command);

  // Starts `file` and every program that takes its place, until one ends for
  // good; returns the exit status of the last. A file the host does not know
  // prints the command interpreter's message instead and returns 1. The
  // programs run on `above` when it is given, a platform layered over this
  // host (whose calls come down to it); the command interpreter's programs
  // always run on the host itself. Each program starts on the screen that
  // the one before it left.
  int run(std::string_view file, console::Platform* above = nullptr);

  // Runs a body as a program of its own on the current screen (the command
  // interpreter's programs do).
  int runOnScreen(const console::ProgramInfo& info,
                  const std::function<void(console::Console&)>& body);

  // The screen as last shown, or as the last program left it.
  const console::Screen& screen() const { return *shown_; }

  // ---- console::Platform ----
  void present(const console::Screen& screen) override;
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  void leaveKeys(const std::vector<console::Key>& keys) override;
  bool hasBreakKey() const override { return devices_.hasBreakKey(); }
  bool takeBreak() override { return devices_.takeBreak(); }
  double monotonicSeconds() override { return devices_.monotonicSeconds(); }
  double secondsSinceMidnight() override { return devices_.secondsSinceMidnight(); }
  void playTone(int hertz, double seconds) override { devices_.playTone(hertz, seconds); }
  void bell() override { devices_.bell(); }
  console::PrinterStatus printerWrite(std::string_view bytes) override {
    return devices_.printerWrite(bytes);
  }
  console::PrinterStatus printerFinish() override { return devices_.printerFinish(); }
  console::ShellStatus runShell(std::string_view commandLine) override;
  console::ExecStatus checkProgram(std::string_view file) override;
  console::ExecStatus execProgram(std::string_view file) override;

 private:
  const HostedProgram* find(std::string_view file) const;
  void printMessage(std::string_view text);

  console::Platform& devices_;
  std::vector<HostedProgram> programs_;
  std::string commandName_;
  Command command_;
  std::unique_ptr<console::Screen> shown_;
  std::optional<std::string> next_;
  // The keyboard buffer as the last program left it: the machine's, so the
  // next program takes these before any key still in the page.
  std::vector<console::Key> left_;
};

}  // namespace web
