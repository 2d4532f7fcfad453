/*
 * Tests use this code to watch processes through /proc and to end them. A state is one letter read
 * from a process's stat file, and the waiting calls poll it until it fits or the time is up.
 * ProcessReaper only collects ids while the test runs; its destructor sends the signals and does
 * the waiting.
 */
#include "tests/support/processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/test_files.h"

namespace grilli::test {

namespace {

template <typename Done>
bool within(double seconds, Done done) {
  // The condition is tested before the clock, so even a wait of 0 seconds tests it once, and it is
  // tested again after the last sleep.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

pid_t pidIn(const std::filesystem::path& file) {
  return static_cast<pid_t>(std::atoi(readFile(file).c_str()));
}

char processState(pid_t pid) {
  if (pid <= 0) return '\0';
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  // The name in parentheses may itself hold ")" or spaces, so the search is for the last one: in
  // "42 (a) b) S 1" the state is two characters after it, S.
  const std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? '\0' : stat[paren + 2];
}

bool processEnds(pid_t pid, double seconds) {
  return within(seconds, [&] {
    const char state = processState(pid);
    return state == '\0' || state == 'Z' || state == 'X';
  });
}

bool reachesState(pid_t pid, char state, double seconds) {
  return within(seconds, [&] { return processState(pid) == state; });
}

std::vector<pid_t> processesMarked(const std::string& entry) {
  std::vector<pid_t> out;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::atoi(name.c_str()));
    if (pid == getpid()) continue;
    // NUL-separated entries: the mark must be one of them, whole.
    const std::string env = std::string(1, '\0') + readFile(e.path() / "environ") + '\0';
    if (env.find('\0' + entry + '\0') != std::string::npos) out.push_back(pid);
  }
  return out;
}

void ProcessReaper::child(pid_t pid) {
  if (pid > 0) children_.push_back(pid);
}

void ProcessReaper::process(pid_t pid) {
  if (pid > 0) processes_.push_back(pid);
}

void ProcessReaper::group(pid_t pgid) {
  // An id of 0, as pidIn gives for a missing file, must stay out: kill(0) would signal the test's
  // own group.
  if (pgid > 0) groups_.push_back(pgid);
}

ProcessReaper::~ProcessReaper() {
  for (const pid_t g : groups_) kill(-g, SIGKILL);
  for (const pid_t p : processes_) kill(p, SIGKILL);
  for (const pid_t c : children_) {
    // One the test has reaped already is not signalled: its id may be
    // another process's by now.
    if (waitpid(c, nullptr, WNOHANG) != 0) continue;
    kill(c, SIGKILL);
    waitpid(c, nullptr, 0);
  }
}

}  // namespace grilli::test
