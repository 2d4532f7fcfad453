/*
 * Prepares and launches a test's outside tools: toolStart turns an argument list into a start
 * record, its caller may adjust that record, and startTool launches it, with a failed start or
 * open reported as an exception.
 */
#include "tests/support/tool_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/system/programs.h"

namespace grilli::test {

std::string programOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return name;
  const std::string found = sys::findOnPath(name, std::getenv("PATH"));
  return found.empty() ? name : found;
}

sys::ProcessStart toolStart(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("a tool needs a name");
  sys::ProcessStart start;
  start.program = programOnPath(argv[0]);
  // The whole list goes over, so the child sees its own name as the test wrote it, while
  // start.program holds the looked-up path.
  start.args = argv;
  start.env = sys::environmentWith();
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
