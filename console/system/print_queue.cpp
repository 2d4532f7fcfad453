#include "console/system/print_queue.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/system/programs.h"
#include "console/system/write_all.h"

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

// What lp said on its standard error, from a memory file that cannot grow
// past kMaxLpErrorBytes: the bytes it wrote, up to where it stopped.
std::string lpErrors(int fd) {
  const off_t written = lseek(fd, 0, SEEK_CUR);
  if (written <= 0) return {};
  std::string out(static_cast<std::size_t>(std::min<off_t>(written, kMaxLpErrorBytes)), '\0');
  const ssize_t n = pread(fd, out.data(), out.size(), 0);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

// A memory file for lp's complaints, sealed at kMaxLpErrorBytes: a failing
// lp that writes without end gets write errors, not our memory.
int boundedErrorFile() {
  const int fd = memfd_create("lp-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  if (ftruncate(fd, kMaxLpErrorBytes) != 0 ||
      fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

console::PrinterStatus lpFailureStatus(std::string_view lpErrorOutput) {
  // lp's words with the C locale, which is how it runs for us.
  for (const std::string_view notReady : {
           "no default destination",                         // none set, or no scheduler to ask
           "no system default destination",                  // the same, as lpstat says it
           "names default destination that does not exist",  // LPDEST, lpoptions
           "is not accepting jobs",                          // a queue off line
           "scheduler not responding",
           "scheduler is not running",
       }) {
    if (containsNoCase(lpErrorOutput, notReady)) return console::PrinterStatus::NotReady;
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
  const std::string job = cp437::printerUtf8(job_);
  job_.clear();

  const std::string lp = findOnPath("lp", std::getenv("PATH"));
  if (lp.empty()) return console::PrinterStatus::NotReady;

  // The job and lp's complaints go through memory files: no pipe to block
  // on, whatever lp reads or writes.
  const int in = memfd_create("print-job", MFD_CLOEXEC);
  const int err = boundedErrorFile();
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  console::PrinterStatus status = console::PrinterStatus::OtherFailure;
  if (in >= 0 && err >= 0 && devNull >= 0 && writeAll(in, job) && lseek(in, 0, SEEK_SET) == 0) {
    ProcessStart launch;
    launch.program = lp;
    launch.args = {"lp"};
    launch.env = environmentWith("PATH", pathWithFirst("", std::getenv("PATH")));
    // lp speaks the user's language; its words are read in English.
    std::erase_if(launch.env, [](const std::string& e) { return e.rfind("LC_ALL=", 0) == 0; });
    launch.env.emplace_back("LC_ALL=C");
    launch.stdinFd = in;
    launch.stdoutFd = devNull;  // "request id is ..." must not reach the screen
    launch.stderrFd = err;
    launch.group = ProcessStart::Group::OwnSession;  // a hung lp goes with all it started
    WaitHooks wait = hooks;
    wait.timeLimitSeconds = timeLimitSeconds_;
    const ChildResult r = runChild(launch, wait);
    const bool lpExitedCleanly =
        r.startError == 0 && WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0;
    if (r.startError == ENOENT || r.end == ChildEnd::TimedOut) {
      status = console::PrinterStatus::NotReady;
    } else if (r.end == ChildEnd::Interrupted || lpExitedCleanly) {
      status = console::PrinterStatus::Ok;
    } else if (r.startError == 0) {
      status = lpFailureStatus(lpErrors(err));
    }
  }
  for (int fd : {in, err, devNull}) {
    if (fd >= 0) close(fd);
  }
  return status;
}

}  // namespace sys
