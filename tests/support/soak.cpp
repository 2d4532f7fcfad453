#include "tests/support/soak.h"

#include <random>
#include <string>
#include <vector>

#include "game/screens.h"
#include "tests/support/run_scripted.h"
#include "tests/support/snapshot.h"

namespace grilli::test {

namespace {

// Single keys: menu digits, answers, editing keys, letters, extended keys.
const std::vector<std::string>& singleKeys() {
  static const std::vector<std::string> kKeys = {
      "1",
      "2",
      "3",
      "4",
      "5",
      "6",
      "7",
      "8",
      "9",
      "9",
      "0",
      "-",
      ".",
      "E",
      "k",
      "e",
      "K",
      "\r",
      "\r",
      "\b",
      "\t",
      ",",
      "\"",
      " ",
      "a",
      "\x84",
      std::string("\0\x48", 2),
      std::string("\0\x4b", 2),
      std::string("\0\x4d", 2),
      std::string("\0\x52", 2),
      std::string("\0\x53", 2),
      std::string("\0\x47", 2),
      std::string("\0\x3b", 2),
  };
  return kKeys;
}

// The next few keys: mostly single keys, sometimes a whole answer (a number,
// "k" or "e" and Enter), so that games reach the bank, the win and the
// CompetitorDestroyed phase;
// Esc only rarely, since it ends a game at the menu.
std::vector<console::Key> randomKeys(std::mt19937& rng) {
  const int kind = std::uniform_int_distribution<int>(0, 999)(rng);
  if (kind < 2) return {"\x1b"};
  if (kind < 600) {
    const auto& keys = singleKeys();
    return {keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(rng)]};
  }
  if (kind < 800) {
    std::vector<console::Key> line;
    if (std::uniform_int_distribution<int>(0, 4)(rng) == 0) line.push_back("-");
    const int digits = std::uniform_int_distribution<int>(1, 5)(rng);
    for (int i = 0; i < digits; ++i) {
      line.push_back(
          std::string(1, static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng))));
    }
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) line.insert(line.end(), {".", "5"});
    line.push_back("\r");
    return line;
  }
  if (kind < 950) return {"k", "\r"};
  return {"e", "\r"};
}

}  // namespace

SoakReport soak(long totalKeys, std::uint32_t seed,
                const std::function<void(const SoakReport&)>& afterGame) {
  SoakReport report;
  std::mt19937 rng(seed);
  const game::GameBuild builds[] = {game::kHelppo, game::kKeski, game::kVaikea};
  while (report.keys < totalKeys) {
    const game::GameBuild& build = builds[report.games % 3];
    ScriptedPlatform platform(std::uniform_real_distribution<double>(0, 86399)(rng));
    const long keys = std::min<long>(totalKeys - report.keys, 2000);
    for (long i = 0; i < keys;) {
      for (auto& k : randomKeys(rng)) {
        if (i++ < keys) platform.key(std::move(k), 0.02);
      }
    }
    // Pauses wait 10 seconds at most; a game that waits longer than this
    // after the last key is stuck, and the run ends.
    platform.idleLimit = 60;
    game::GameState state = game::startingState(build);
    const auto run = runScripted(
        platform,
        [&](console::Console& con) { game::runScreens(con, state, game::toStatus(true)); },
        {build.moduleName});
    if (state.phase == game::GamePhase::CompetitorDestroyed) ++report.destroyed;
    const std::string first = rowText(platform.screen(), 1);
    if (!platform.printed.empty() || first.find("Kiitos kun pelasit") != std::string::npos)
      ++report.won;
    report.keys += keys - static_cast<long>(platform.pendingEvents());
    ++report.games;
    if (run.status && *run.status != 0) ++report.statusMismatch;
    if (afterGame) afterGame(report);
  }
  return report;
}

}  // namespace grilli::test
