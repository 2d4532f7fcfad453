// The full soak: random keys through whole games of all three builds, with
// the peak resident memory after the first games and at the end.
//   random_soak [keys] [game directory]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/soak.h"

namespace {

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const long keys = argc > 1 ? std::atol(argv[1]) : 100000;
  if (argc > 2) std::filesystem::current_path(argv[2]);
  long early = -1;
  const auto report = grilli::test::soak(keys, 1, [&](const grilli::test::SoakReport& r) {
    if (early < 0 && r.keys >= 10000) early = peakKilobytes();
  });
  const long late = peakKilobytes();
  std::printf(
      "random soak: %ld keys, %ld games, %ld destroyed the competitor, %ld won, %ld bad ends\n",
      report.keys, report.games, report.destroyed, report.won, report.statusMismatch);
  std::printf("peak RSS after 10000 keys: %ld KiB, after %ld keys: %ld KiB\n", early, report.keys,
              late);
  return report.statusMismatch == 0 ? 0 : 1;
}
