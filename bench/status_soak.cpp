// Passes through the status screen again and again and shows that the memory
// a game uses does not grow with the number of screens: the peak resident
// size after the first 1,000 passes and after all of them.
//   status_soak [passes]   (default 1,000,000)
//
// Each round of keys visits the price screen (back to the plain status
// screen) and a day without customers (back to the status screen with a
// new draw), so the round trip covers both kinds of entry.
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/run_program.h"
#include "game/screens.h"
#include "tests/support/null_platform.h"

namespace {

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A world that types the round of keys on and on, with a clock that moves a
// little with every key, until the passes are done; then Esc.
class RoundPlatform : public grilli::test::NullPlatform {
 public:
  explicit RoundPlatform(long passes) : passes_(passes) {}

  long peakAfterFirstThousand = -1;
  long peakAtLastPass = -1;

  void collectKeys(double, std::vector<console::Key>& keys) override {
    now_ += 0.01;
    if (left_ == 1000 && peakAfterFirstThousand < 0) peakAfterFirstThousand = peakKilobytes();
    if (left_ >= passes_) {
      if (peakAtLastPass < 0) peakAtLastPass = peakKilobytes();
      keys.push_back("\x1b");
      return;
    }
    keys.push_back(kRound[next_]);
    // "1" and "9" each leave one status screen.
    if (kRound[next_] == "1" || kRound[next_] == "9") ++left_;
    next_ = (next_ + 1) % kRound.size();
  }
  double monotonicSeconds() override { return now_; }
  double secondsSinceMidnight() override {
    const double s = 8 * 3600.0 + now_;
    return s - 86400.0 * std::floor(s / 86400.0);
  }
  long passes() const { return left_; }

 private:
  // Price 3 brings no customers, so the cash never reaches the goal.
  inline static const std::vector<console::Key> kRound = {"1", "3", "\r", "9", " "};
  long passes_;
  long left_ = 0;  // status screens left through a menu key
  std::size_t next_ = 0;
  double now_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 1000000;
  RoundPlatform platform(passes);
  const int status = console::runConsoleProgram(
      platform, {"HELPPO"}, [](console::Console& con) { game::runGame(con, game::kHelppo); });
  const long late = platform.peakAtLastPass;
  std::printf("status soak: %ld passes through the status screen, exit status %d\n",
              platform.passes(), status);
  std::printf("peak RSS after 1000 passes: %ld KiB, after %ld passes: %ld KiB\n",
              platform.peakAfterFirstThousand, platform.passes(), late);
  // Flat means within a little allocator slack of the early figure. The
  // address sanitizer keeps freed memory in quarantine, so there resident
  // memory says nothing about leaks (its own leak check does).
#if defined(GRILLI_SANITIZED)
  const bool flat = true;
  std::printf("(built with the address sanitizer: the memory figures are not compared)\n");
#else
  const bool flat =
      platform.peakAfterFirstThousand >= 0 && late - platform.peakAfterFirstThousand <= 1024;
#endif
  return status == 0 && platform.passes() == passes && flat ? 0 : 1;
}
