// The launcher's key to the game's first screen, 20 runs each, in the
// terminal (tmux) and in the window (Xvfb), with no sound device and with
// SDL's dummy and disk drivers standing in for one:
//   startup_bench <game directory> [runs]
// The terminal's figure is from the key sent to the first capture of the
// pane that shows the status menu (tmux's round trips included); the
// window's is measured inside the host, from the key event to the game's
// first presented frame.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/e2e/x_display.h"
#include "tests/window/window_session.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sound {
  const char* name;
  std::string env;  // NAME=value entries, blank-separated
};

bool shows(const e2e::TmuxSession& s, const std::string& text) {
  for (const auto& row : s.screen()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

double terminalRun(const std::string& dir, const Sound& sound) {
  e2e::TmuxSession launcher("exec env " + sound.env + " " + e2e::shellQuote(dir + "/launcher"),
                            {80, 25, dir});
  for (int i = 0; i < 50 && !shows(launcher, "Vaikeustaso"); ++i) {
    launcher.keys({"Space"}, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = Clock::now();
  launcher.keys({"1"}, 0);
  while (!shows(launcher, "Valintasi")) {
    if (Clock::now() - start > std::chrono::seconds(5)) return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double windowRun(const Sound& sound) {
  char tmpl[] = "/tmp/grilli-startup-XXXXXX";
  close(mkstemp(tmpl));
  const std::string timing = tmpl;
  std::vector<std::string> env{"GRILLI_WINDOW_TIMING=" + timing};
  std::istringstream entries(sound.env);
  for (std::string e; entries >> e;) env.push_back(e);
  double ms = -1;
  {
    e2e::WindowSession w({}, env);
    // One key a frame, so that no key is left waiting for a frame at the menu.
    for (int i = 0; i < 50 && w.screen().find("3. Vaikea") == std::string::npos; ++i) {
      w.keys({"space"});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const std::size_t from = slurp(timing).size();
    w.keys({"1"});
    if (w.waitForText("Valintasi", 5)) {
      std::istringstream lines(slurp(timing).substr(from));
      for (std::string k; lines >> k;) {
        long long v = 0;
        lines >> v;
        if (k == "key-to-present-us") ms = static_cast<double>(v) / 1000.0;
      }
    }
  }
  std::remove(timing.c_str());
  return ms;
}

void report(const char* where, const Sound& sound, std::vector<double> ms) {
  std::erase_if(ms, [](double v) { return v < 0; });
  if (ms.empty()) {
    std::printf("startup: %-8s %-9s no run reached the status menu\n", where, sound.name);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "startup: %-8s %-9s launcher key to the first screen: min %.1f, median %.1f, "
      "max %.1f ms (%zu runs, target: every run < 40 ms)\n",
      where, sound.name, ms.front(), ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench <game directory> [runs]\n");
    return 2;
  }
  const std::string dir = std::filesystem::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  const std::string disk = std::filesystem::temp_directory_path() /
                           ("grilli-startup-" + std::to_string(getpid()) + ".raw");
  // This machine has no sound card: the default drivers find no device.
  const Sound sounds[] = {
      {"no-device", "SDL_AUDIODRIVER=alsa"},
      {"dummy", "SDL_AUDIODRIVER=dummy"},
      {"disk", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + disk},
  };
  for (const Sound& sound : sounds) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) ms.push_back(terminalRun(dir, sound));
    report("terminal", sound, ms);
  }
  e2e::XvfbDisplay display;
  for (const Sound& sound : sounds) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) ms.push_back(windowRun(sound));
    report("window", sound, ms);
  }
  std::filesystem::remove(disk);
  return 0;
}
