// The machine with nothing behind it: no keys, a clock that stands still, no
// sound, a printer and a shell that accept everything. Tests, fuzzers and
// benchmarks override what they need.
#pragma once

#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/screen.h"

namespace grilli::test {

class NullPlatform : public console::Platform {
 public:
  void present(const console::Screen&) override {}
  void collectKeys(double, std::vector<console::Key>&) override {}
  bool takeBreak() override { return false; }
  double monotonicSeconds() override { return 0; }
  double secondsSinceMidnight() override { return 0; }
  console::PrinterStatus printerWrite(std::string_view) override {
    return console::PrinterStatus::Ok;
  }
  console::PrinterStatus printerFinish() override { return console::PrinterStatus::Ok; }
  console::ShellStatus runShell(std::string_view) override { return console::ShellStatus::Ran; }
  console::ExecStatus checkProgram(std::string_view) override { return console::ExecStatus::Ok; }
  console::ExecStatus execProgram(std::string_view) override { return console::ExecStatus::Ok; }
};

}  // namespace grilli::test
