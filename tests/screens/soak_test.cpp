// Random keys through whole games of all three builds: nothing may crash,
// hang or end with a run-time error (the sanitizer build runs this too).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/soak.h"

namespace {

TEST(Soak, RandomKeysThroughWholeGames) {
  // The arrest shows the picture files of the game directory.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(GRILLI_GAME_DIR);
  const char* count = std::getenv("GRILLI_SOAK_KEYS");
  const long keys = count ? std::atol(count) : 30000;
  const auto report = grilli::test::soak(keys, 20261222);
  std::filesystem::current_path(here);
  EXPECT_EQ(report.keys, keys);
  EXPECT_EQ(report.statusMismatch, 0) << "games that ended in a run-time error or a Break";
  // The random keys must reach the far corners, or the run proves little.
  EXPECT_GT(report.destroyed, 0) << "no game reached the destroyed-competitor phase";
  EXPECT_GT(report.won, 0) << "no game was won";
  std::printf("soak: %ld keys, %ld games, %ld with the competitor destroyed, %ld won\n",
              report.keys, report.games, report.destroyed, report.won);
}

}  // namespace
