// The fixture of a test that starts one program in a real terminal (tmux)
// and reads what it shows and how it ended: a directory of the test's own,
// the program's end reported into it ("r.status", "r.stty", "r.stderr"),
// and the terminal's session.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/support/exit_report.h"
#include "tests/support/test_files.h"

namespace e2e {

class ProgramTerminal : public testing::Test {
 protected:
  explicit ProgramTerminal(const std::string& prefix) : temp_(prefix) {}
  // The terminal goes, and with it whatever the program left running, also
  // what went to a session of its own.
  ~ProgramTerminal() override;

  // Runs `words` (already quoted for sh) with LC_ALL=C.UTF-8 and reports
  // its end; `options` give the window's size and where it starts.
  void startProgram(const std::string& words, const TmuxSession::Options& options);

  bool waitFor(const std::string& text, double seconds = 10) const;
  // The exit status once the program has ended; a failure and -1 when it
  // has not ended within `timeoutSeconds`.
  int exitStatus(double timeoutSeconds = 10) const;
  std::string errors() const { return report_.errors(); }

  // In this order, so that the session ends before its directory goes.
  grilli::test::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
  grilli::test::ExitReport report_{dir_ / "r"};
  std::unique_ptr<TmuxSession> session_;
};

}  // namespace e2e
