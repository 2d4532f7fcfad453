#include "soak.h"

#include <random>
#include <string>
#include <vector>

#include "run_scripted.h"
#include "screens.h"
#include "snapshot.h"

namespace grilli::test {

namespace {

// Keys weighted towards what moves a game on: menu digits, answers,
// numbers and Enter, with some Esc, editing keys, letters and extended keys.
console::Key randomKey(std::mt19937& rng) {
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
      "9",
      "0",
      "-",
      ".",
      "E",
      "k",
      "k",
      "e",
      "K",
      "1",
      "\r",
      "\r",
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
      std::string("\0\x52", 2),
      std::string("\0\x53", 2),
      std::string("\0\x3b", 2),
  };
  std::uniform_int_distribution<int> pick(0, 499);
  if (pick(rng) == 0) return "\x1b";  // Esc leaves the menu: rare, so games get somewhere
  std::uniform_int_distribution<std::size_t> any(0, kKeys.size() - 1);
  return kKeys[any(rng)];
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
    for (long i = 0; i < keys; ++i) platform.key(randomKey(rng), 0.02);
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
