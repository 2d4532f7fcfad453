#include "tests/e2e/program_terminal.h"

#include <optional>

namespace e2e {

void ProgramTerminal::startProgram(const std::string& words, const TmuxSession::Options& options) {
  session_ = std::make_unique<TmuxSession>(report_.command("env LC_ALL=C.UTF-8 " + words), options);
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
