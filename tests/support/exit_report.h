// A program run in a test's terminal that reports its end: the exit status
// printed where the shell's prompt would come ("EXIT=<status>"), and in files
// beside `report` the status, the terminal's mode (stty -a) and the
// program's standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace grilli::test {

class ExitReport {
 public:
  explicit ExitReport(std::filesystem::path report) : report_(std::move(report)) {}

  // The sh command line that runs `command` (words already quoted) and
  // reports its end.
  std::string command(const std::string& command) const;

  // The exit status once the program has ended; empty if it has not ended
  // within `timeoutSeconds`.
  std::optional<int> status(double timeoutSeconds = 10) const;
  std::string stty() const;    // stty -a, right after the end
  std::string errors() const;  // the program's standard error

 private:
  std::filesystem::path report_;
};

}  // namespace grilli::test
