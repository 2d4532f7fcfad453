// What the player feels, measured on the real programs in a real terminal
// (tmux): bytes written to the terminal, key latency and the launcher's start
// of a game program. Idle CPU is measured by bench/idle_cpu.sh.
//   terminal_bench <game directory>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A file that is missing or can't be read counts as 0 bytes instead of throwing, so a log not yet
// created gives a valid starting size.
long fileSize(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<long>(n);
}

bool shows(const e2e::TmuxSession& s, const std::string& text) {
  for (const auto& row : s.screen()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Seconds from a key to the first capture of the pane that shows `text`.
double latency(e2e::TmuxSession& s, const std::string& key, const std::string& text) {
  // The clock starts before the key is sent, so the figure includes tmux's own work and the
  // capture that finds the text. The text must not be on the screen beforehand, or the first
  // capture would end the wait at once.
  const auto start = Clock::now();
  s.keys({key}, 0);
  while (!shows(s, text)) {
    // After 5 seconds without the text the result is -1, which no real latency can be.
    if (seconds(Clock::now() - start) > 5) return -1;
  }
  return seconds(Clock::now() - start);
}

// The bytes the program writes while `action` runs and the screen settles.
template <typename F>
long bytesDuring(const std::string& log, F action) {
  const long before = fileSize(log);
  action();
  // Output that trails the action still counts; this wait is also part of the time measured.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return fileSize(log) - before;
}

void row(const char* what, const std::string& figure, const char* target) {
  std::printf("| %-44s | %-18s | %-22s |\n", what, figure.c_str(), target);
}

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: terminal_bench <game directory>\n");
    return 2;
  }
  const std::string dir = std::filesystem::absolute(argv[1]).string();
  const std::string log = std::filesystem::temp_directory_path() /
                          ("grilli-bench-" + std::to_string(getpid()) + ".out");
  std::filesystem::remove(log);

  std::printf("| %-44s | %-18s | %-22s |\n", "measure", "figure", "target");
  std::printf("|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(20, '-').c_str(),
              std::string(24, '-').c_str());

  {
    e2e::TmuxSession game("exec " + e2e::shellQuote(dir + "/helppo.PEL"), {80, 25, dir});
    if (!game.waitForText("Valintasi", 10)) {
      std::fprintf(stderr, "helppo.PEL did not reach its menu\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Recording starts only once the menu has been drawn and has settled, so the start-up output
    // stays out of the idle figure.
    game.recordOutput(log);

    const long idleBytes =
        bytesDuring(log, [] { std::this_thread::sleep_for(std::chrono::seconds(10)); });
    // The divisor is the 10 s sleep plus the 0.3 s that bytesDuring waits: 103 bytes would give 10
    // per second.
    row("bytes written while idle, per second", fmt("%.0f", static_cast<double>(idleBytes) / 10.3),
        "0");

    const long change = bytesDuring(log, [&] {
      game.keys({"2"}, 0);
      // Each key waits for its screen, so that both screens are drawn in full and Enter is not
      // sent before the purchase prompt shows.
      game.waitForText("Osta nakkeja tehtaalta", 5);
      game.keys({"Enter"}, 0);
      game.waitForText("Valintasi", 5);
    });
    row("bytes for status -> purchase -> status", fmt("%.0f", static_cast<double>(change)),
        "a share of a repaint");
    const long repaint = bytesDuring(log, [&] {
      game.resize(81, 25);
      // The pause keeps the two size changes apart, so that they are not taken as one; bytesDuring
      // waits out the second.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      game.resize(80, 25);
    });
    row("bytes for two full repaints (resize)", fmt("%.0f", static_cast<double>(repaint)), "");

    std::vector<double> lat;
    for (int i = 0; i < 10; ++i) {
      const double a = latency(game, "1", "Nakkien hinta");
      // Going back to the status screen takes the awaited text away before the next round is
      // timed.
      game.keys({"Enter"}, 0);
      game.waitForText("Valintasi", 5);
      // A timed-out round is left out, since its -1 would sort first and pull the median down.
      if (a >= 0) lat.push_back(a);
    }
    std::sort(lat.begin(), lat.end());
    if (!lat.empty()) {
      // With ten samples this is index 5, the sixth smallest; the seconds become milliseconds
      // here.
      row("key to changed screen, median of 10", fmt("%.1f ms", lat[lat.size() / 2] * 1000),
          "one refresh (16 ms)");
      row("key to changed screen, worst of 10", fmt("%.1f ms", lat.back() * 1000), "");
    }
  }

  {
    e2e::TmuxSession launcher("exec " + e2e::shellQuote(dir + "/launcher"), {80, 25, dir});
    // Past the animation and the rules to the difficulty menu: a key ends each.
    for (int i = 0; i < 50 && !shows(launcher, "Vaikeustaso"); ++i) {
      launcher.keys({"Space"}, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Gives the last Space time to be handled before the timed key follows it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double start = latency(launcher, "1", "Valintasi");
    row("launcher key 1 to helppo.PEL's status screen", fmt("%.1f ms", start * 1000), "");
  }
  std::filesystem::remove(log);
  return 0;
}
