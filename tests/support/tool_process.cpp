#include "tests/support/tool_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace grilli::test {

std::string programOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return name;
    dirs.remove_prefix(colon + 1);
  }
}

std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& given : entries) replaced = replaced || nameOf(given) == nameOf(entry);
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), entries.begin(), entries.end());
  return env;
}

sys::ProcessStart toolStart(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("a tool needs a name");
  sys::ProcessStart start;
  start.program = programOnPath(argv[0]);
  start.args = argv;
  start.env = environmentWith();
  return start;
}

pid_t startTool(const sys::ProcessStart& start) {
  const sys::StartedProcess child = sys::startProcess(start);
  if (child.pid < 0) {
    throw std::runtime_error("cannot start " + start.program + ": " + std::strerror(child.error));
  }
  return child.pid;
}

ChildFd::ChildFd(const std::string& path, int flags, mode_t mode)
    : fd_(open(path.c_str(), flags | O_CLOEXEC, mode)) {
  if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
}

ChildFd::~ChildFd() { close(fd_); }

}  // namespace grilli::test
