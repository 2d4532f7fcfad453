/*
 * Asks sh for each program in turn and joins the names not found into one message.
 */
#include "tests/e2e/required_tools.h"

#include "tests/e2e/tmux_session.h"

namespace e2e {

std::string missingTools(const std::vector<std::string>& names) {
  std::string missing;
  for (const std::string& name : names) {
    // command -v prints nothing for a name sh cannot resolve.
    if (runCommand({"sh", "-c", "command -v " + shellQuote(name)}).out.empty()) {
      missing += (missing.empty() ? "" : ", ") + name;
    }
  }
  if (missing.empty()) return missing;
  return "not on PATH: " + missing + " (tools/dev.sh installs what the tests need)";
}

}  // namespace e2e
