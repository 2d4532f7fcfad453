// A print scheduler of the test's own: CUPS's cupsd in the foreground with its
// configuration, spool, logs and socket in a directory of its own, ended (with
// every backend it started) when the object goes. The clients of this process
// and of everything it starts reach it alone: CUPS_SERVER names its socket,
// and no user's or system's default printer is seen while it lives.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace e2e {

class CupsScheduler {
 public:
  // Throws std::runtime_error, with what cupsd said, when it does not start.
  CupsScheduler();
  ~CupsScheduler();
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  // Runs one of CUPS's administration commands (lpadmin, cupsdisable ...)
  // against this scheduler: empty when it succeeded, else what it said.
  std::string admin(const std::vector<std::string>& argv) const;
  // A raw queue (the bytes go to the device untouched) accepting jobs,
  // whose device is a printer on this machine's loopback port `port`.
  std::string addRawQueue(const std::string& name, int port) const;

  // Ends the scheduler now (a print server that has gone away); the
  // environment still points the clients at its socket.
  void stop();

  // The home directory the clients see (for ~/.cups/lpoptions).
  const std::filesystem::path& home() const { return home_; }
  // The scheduler's error log, for failure messages.
  std::string log() const;

 private:
  grilli::test::TempDir dir_{"grilli-cups"};
  std::filesystem::path home_;
  pid_t pid_ = -1;
  std::vector<std::unique_ptr<grilli::test::ScopedEnv>> env_;
};

// The full name of one of CUPS's programs (cupsd and the administration
// commands live in sbin, which a user's PATH may lack), or "" when missing.
std::string cupsProgram(const std::string& name);

}  // namespace e2e
