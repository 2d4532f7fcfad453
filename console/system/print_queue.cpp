#include "print_queue.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "cp437.h"
#include "programs.h"
#include "write_all.h"

namespace sys {

namespace {

bool containsNoCase(std::string_view haystack, std::string_view needle) {
  const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                              [](char a, char b) {
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                              });
  return it != haystack.end();
}

std::string readAll(int fd) {
  std::string out;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string printerUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;  // ASCII and the printer's control bytes
    } else {
      cp437::appendUtf8(out, cp437::kGlyphs[b]);
    }
  }
  return out;
}

console::PrinterStatus lpFailureStatus(std::string_view lpErrorOutput) {
  if (containsNoCase(lpErrorOutput, "no default destination") ||
      containsNoCase(lpErrorOutput, "no system default destination") ||
      containsNoCase(lpErrorOutput, "scheduler not responding") ||
      containsNoCase(lpErrorOutput, "scheduler is not running")) {
    return console::PrinterStatus::NotReady;
  }
  return console::PrinterStatus::OtherFailure;
}

console::PrinterStatus PrintQueue::write(std::string_view bytes) {
  if (findOnPath("lp", std::getenv("PATH")).empty()) return console::PrinterStatus::NotReady;
  job_.append(bytes);
  return console::PrinterStatus::Ok;
}

console::PrinterStatus PrintQueue::finish(const WaitHooks& hooks) {
  if (job_.empty()) return console::PrinterStatus::Ok;
  const std::string job = printerUtf8(job_);
  job_.clear();

  const std::string lp = findOnPath("lp", std::getenv("PATH"));
  if (lp.empty()) return console::PrinterStatus::NotReady;

  // The job and lp's complaints go through memory files: no pipe to block
  // on, whatever lp reads or writes.
  const int in = memfd_create("print-job", MFD_CLOEXEC);
  const int err = memfd_create("lp-errors", MFD_CLOEXEC);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  console::PrinterStatus status = console::PrinterStatus::OtherFailure;
  if (in >= 0 && err >= 0 && devNull >= 0 && writeAll(in, job) && lseek(in, 0, SEEK_SET) == 0) {
    ChildLaunch launch;
    launch.program = lp;
    launch.args = {"lp"};
    launch.env = environmentWithPath(pathWithFirst("", std::getenv("PATH")));
    launch.stdinFd = in;
    launch.stdoutFd = devNull;  // "request id is ..." must not reach the screen
    launch.stderrFd = err;
    launch.ownProcessGroup = true;  // a hung lp goes with all it started
    WaitHooks wait = hooks;
    wait.timeLimitSeconds = timeLimitSeconds_;
    const ChildResult r = runChild(launch, wait);
    if (r.startError == ENOENT) {
      status = console::PrinterStatus::NotReady;
    } else if (r.end == ChildEnd::TimedOut) {
      status = console::PrinterStatus::NotReady;
    } else if (r.end == ChildEnd::Interrupted) {
      status = console::PrinterStatus::Ok;
    } else if (r.startError == 0 && WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0) {
      status = console::PrinterStatus::Ok;
    } else if (r.startError == 0) {
      status = lpFailureStatus(readAll(err));
    }
  }
  for (int fd : {in, err, devNull}) {
    if (fd >= 0) close(fd);
  }
  return status;
}

}  // namespace sys
