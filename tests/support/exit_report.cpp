/*
 * Wraps a command in the reporting script and reads back the files beside `report_`, told apart by
 * their suffixes. Only status() waits for the program to end, so call it before stty() or
 * errors().
 */
#include "tests/support/exit_report.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/test_files.h"

#ifndef GRILLI_REPORT_EXIT_SCRIPT
#error "GRILLI_REPORT_EXIT_SCRIPT must name report_exit.sh"
#endif

namespace grilli::test {

namespace {
std::string withSuffix(const std::filesystem::path& p, const char* suffix) {
  return p.string() + suffix;
}
}  // namespace

std::string ExitReport::command(const std::string& command) const {
  return "sh " + shellQuote(GRILLI_REPORT_EXIT_SCRIPT) + " " + shellQuote(report_.string()) + " " +
         command;
}

std::optional<int> ExitReport::status(double timeoutSeconds) const {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  const std::string file = withSuffix(report_, ".status");
  while (!std::filesystem::exists(file)) {
    // Looked at only after the file was missed, so even a timeout of 0 checks once.
    if (Clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the file is complete
  // atoi stops at the first character that is not a digit, such as a line end.
  return std::atoi(readFile(file).c_str());
}

std::string ExitReport::stty() const { return readFile(withSuffix(report_, ".stty")); }

std::string ExitReport::errors() const { return readFile(withSuffix(report_, ".stderr")); }

}  // namespace grilli::test
