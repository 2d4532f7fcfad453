// Runs a program body on a console over a scripted platform.
#pragma once

#include <functional>
#include <optional>

#include "console/run_program.h"
#include "tests/support/scripted_platform.h"

namespace grilli::test {

struct ScriptedRun {
  std::optional<int> status;  // empty when the script ran out first
  bool exhausted() const { return !status.has_value(); }
};

inline ScriptedRun runScripted(ScriptedPlatform& platform,
                               const std::function<void(console::Console&)>& body,
                               const console::ProgramInfo& info = {"TEST"}) {
  try {
    return {console::runConsoleProgram(platform, info, body)};
  } catch (const ScriptExhausted&) {
    return {std::nullopt};
  }
}

}  // namespace grilli::test
