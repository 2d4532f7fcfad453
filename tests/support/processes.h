// Processes a test starts, looked at from outside and ended whatever the
// test's outcome, so that a test that fails halfway leaves nothing running.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace grilli::test {

// The process id that a script wrote into `file`, or 0.
pid_t pidIn(const std::filesystem::path& file);
// The one-letter state of a process (R, S, T, Z ...), or '\0' when it is gone.
char processState(pid_t pid);
// Whether the process has ended (gone, or a zombie) within `seconds`.
bool processEnds(pid_t pid, double seconds = 2);
// Whether the process reaches `state` within `seconds`.
bool reachesState(pid_t pid, char state, double seconds = 3);

// Every process whose environment holds `entry` ("NAME=value") whole: what a
// test started, with all they started in turn, wherever they went (another
// session, another parent).
std::vector<pid_t> processesMarked(const std::string& entry);

// Kills with SIGKILL, when it goes, every process and process group it was
// given, and reaps those that are children of this process.
class ProcessReaper {
 public:
  ProcessReaper() = default;
  ~ProcessReaper();
  ProcessReaper(const ProcessReaper&) = delete;
  ProcessReaper& operator=(const ProcessReaper&) = delete;

  // A child of this process, killed unless already reaped, and reaped.
  void child(pid_t pid);
  // Another process (a grandchild, a member of a child's session).
  void process(pid_t pid);
  // Every member of a process group.
  void group(pid_t pgid);

 private:
  std::vector<pid_t> children_;
  std::vector<pid_t> processes_;
  std::vector<pid_t> groups_;
};

}  // namespace grilli::test
