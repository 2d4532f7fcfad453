// One visit to a trading screen, called directly on a console over a
// scripted platform that types the given lines.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/screens.h"
#include "tests/support/run_scripted.h"

namespace grilli::test {

using TradingScreen = std::function<game::Next(console::Console&, game::GameState&)>;

// The screen's answer, or nothing when it was still waiting for input when
// the script ran out.
inline std::optional<game::Next> visit(ScriptedPlatform& platform, game::GameState& state,
                                       const TradingScreen& screen,
                                       const std::vector<std::string>& lines) {
  for (const std::string& l : lines) platform.line(l);
  std::optional<game::Next> next;
  runScripted(platform, [&](console::Console& con) { next = screen(con, state); });
  return next;
}

inline bool isPlainStatus(const std::optional<game::Next>& next) {
  return next && next->id == game::ScreenId::Status && !next->withDraw;
}

}  // namespace grilli::test
