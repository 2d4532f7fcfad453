/*
 * Runs a test's program in tmux and marks its environment, so that the destructor can find what
 * outlives the session; startProgram must come before waitFor.
 */
#include "tests/e2e/program_terminal.h"

#include <signal.h>

#include <optional>

#include "tests/support/processes.h"

namespace e2e {

namespace {
// The mark in the environment of everything a test's program starts.
std::string markOf(const std::filesystem::path& dir) { return "GRILLI_E2E_MARK=" + dir.string(); }
}  // namespace

ProgramTerminal::~ProgramTerminal() {
  session_.reset();
  // A child inherits the mark even through setsid, where the closing terminal sends no SIGHUP.
  for (const pid_t pid : grilli::test::processesMarked(markOf(dir_))) kill(pid, SIGKILL);
}

void ProgramTerminal::startProgram(const std::string& words, const TmuxSession::Options& options) {
  // NAME=value words at the front of `words` reach env last, so an LC_ALL=C there wins.
  session_ = std::make_unique<TmuxSession>(
      report_.command("env LC_ALL=C.UTF-8 " + shellQuote(markOf(dir_)) + " " + words), options);
}

bool ProgramTerminal::waitFor(const std::string& text, double seconds) const {
  return session_->waitForText(text, seconds);
}

int ProgramTerminal::exitStatus(double timeoutSeconds) const {
  const std::optional<int> status = report_.status(timeoutSeconds);
  if (!status) ADD_FAILURE() << "the program did not end:\n" << joined(session_->screen());
  return status.value_or(-1);
}

}  // namespace e2e
