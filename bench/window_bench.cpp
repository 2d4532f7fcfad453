// The window's figures, measured on the real host and game under Xvfb:
//   window_bench [--seconds N]
// - idle CPU of the host and of the game at the status menu (share of one
//   core, on-CPU time of all threads);
// - bytes the game sends the host per idle second (the host's timing log);
// - key press to the presented frame that shows it (measured inside the
//   host, from the key event to the texture presented), for typed digits;
// - start-up to the first frame (inside the host, from its start).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/x_display.h"
#include "tests/window/window_session.h"

namespace {

using e2e::WindowSession;

// The sum over all the threads of a process of what `count` reads in each
// thread's directory under /proc/PID/task.
template <typename Count>
long long overThreads(pid_t pid, Count count) {
  long long sum = 0;
  std::error_code ec;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    sum += count(task.path());
  }
  return sum;
}

// The time on a CPU of all the threads of a process (each thread's schedstat).
long long onCpuNs(pid_t pid) {
  return overThreads(pid, [](const std::filesystem::path& task) {
    std::ifstream stat(task / "schedstat");
    long long ns = 0;
    return stat >> ns ? ns : 0;
  });
}

// Times the threads of a process left the CPU: each sleep that ends is one
// wake-up.
long long contextSwitches(pid_t pid) {
  return overThreads(pid, [](const std::filesystem::path& task) {
    std::ifstream status(task / "status");
    long long switches = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        switches += std::atoll(line.substr(line.find(':') + 1).c_str());
      }
    }
    return switches;
  });
}

// What a stretch of idle time costs each of some processes: the share of one
// core its threads were on a CPU, and their wake-ups a second.
struct Idle {
  std::vector<double> cpuPercent;
  std::vector<double> wakesPerSecond;
  double seconds = 0;
};

Idle measureIdle(const std::vector<pid_t>& pids, double seconds) {
  std::vector<long long> cpu0, wakes0;
  for (const pid_t p : pids) {
    cpu0.push_back(onCpuNs(p));
    wakes0.push_back(contextSwitches(p));
  }
  const auto wall0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  Idle idle;
  idle.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  for (std::size_t i = 0; i < pids.size(); ++i) {
    idle.cpuPercent.push_back(100.0 * static_cast<double>(onCpuNs(pids[i]) - cpu0[i]) /
                              (idle.seconds * 1e9));
    idle.wakesPerSecond.push_back(static_cast<double>(contextSwitches(pids[i]) - wakes0[i]) /
                                  idle.seconds);
  }
  return idle;
}

// A line of /proc/PID/status, such as "VmRSS" or "Threads", as a number.
long long statusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::atoll(line.substr(name.size() + 1).c_str());
  }
  return -1;
}

std::vector<long long> values(const std::string& log, const std::string& key) {
  std::vector<long long> out;
  std::istringstream lines(log);
  for (std::string k; lines >> k;) {
    long long v = 0;
    lines >> v;
    if (k == key) out.push_back(v);
  }
  return out;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double median(std::vector<long long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return static_cast<double>(v[v.size() / 2]);
}

pid_t gameOf(const WindowSession& s) {
  for (pid_t p : s.processes()) {
    if (p != s.hostPid()) return p;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atof(argv[2]);
  e2e::XvfbDisplay display;

  // Start-up to the first frame, a few runs.
  std::vector<long long> firstFrames;
  for (int run = 0; run < 5; ++run) {
    char tmpl[] = "/tmp/grilli-timing-XXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    {
      WindowSession s({"keski.PEL"}, {std::string("GRILLI_WINDOW_TIMING=") + tmpl});
      if (!s.waitForText("Valintasi")) {
        std::fprintf(stderr, "the game did not reach its menu\n");
        return 1;
      }
    }
    const auto v = values(slurp(tmpl), "first-frame-us");
    if (!v.empty()) firstFrames.push_back(v.front());
    std::remove(tmpl);
  }

  char tmpl[] = "/tmp/grilli-timing-XXXXXX";
  close(mkstemp(tmpl));
  const std::string timing = tmpl;
  WindowSession s({"keski.PEL"}, {"GRILLI_WINDOW_TIMING=" + timing});
  if (!s.waitForText("Valintasi")) return 1;
  s.windowId();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const pid_t host = s.hostPid(), game = gameOf(s);

  // Idle at the status menu.
  const std::size_t logBefore = slurp(timing).size();
  const Idle idle = measureIdle({host, game}, seconds);
  const std::string idleLog = slurp(timing).substr(logBefore);
  long long idleBytes = 0;
  for (long long b : values(idleLog, "received-bytes")) idleBytes += b;

  // Key press to presented frame: digits typed at a line input.
  s.keys({"2"});
  s.waitForText("nakkia ostat ??");
  const std::size_t keysFrom = slurp(timing).size();
  for (int i = 0; i < 20; ++i) {
    s.keys({std::to_string(i % 10)});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto latencies = values(slurp(timing).substr(keysFrom), "key-to-present-us");

  std::printf(
      "window: idle CPU at the status menu over %.0f s: host %.3f %%, game %.3f %% of one core\n",
      idle.seconds, idle.cpuPercent[0], idle.cpuPercent[1]);
  std::printf("window: wake-ups a second at the status menu: host %.1f, game %.1f\n",
              idle.wakesPerSecond[0], idle.wakesPerSecond[1]);
  std::printf("window: bytes sent per idle second: %.1f\n",
              static_cast<double>(idleBytes) / idle.seconds);
  if (!latencies.empty()) {
    std::printf("window: key press to presented frame: median %.2f ms, max %.2f ms (%zu keys)\n",
                median(latencies) / 1000.0,
                static_cast<double>(*std::max_element(latencies.begin(), latencies.end())) / 1000.0,
                latencies.size());
  } else {
    std::printf("window: key press to presented frame: no key was measured\n");
  }
  // The launcher's menu blinks (colour 30): the host wakes at each toggle.
  double launcherHostShare = -1;
  long long launcherThreads = -1, launcherRssKiB = -1;
  double launcherWakes = -1;
  {
    WindowSession l({});
    if (l.waitFor([&](const std::string& screen) {
          if (screen.find("3. Vaikea") != std::string::npos) return true;
          l.keys({"space"});
          return false;
        })) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const Idle launcher = measureIdle({l.hostPid()}, seconds);
      launcherHostShare = launcher.cpuPercent[0];
      launcherWakes = launcher.wakesPerSecond[0];
      launcherThreads = statusField(l.hostPid(), "Threads");
      launcherRssKiB = statusField(l.hostPid(), "VmRSS");
    }
  }
  std::printf("window: idle CPU of the host at the launcher's blinking menu: %.3f %% of one core\n",
              launcherHostShare);
  std::printf(
      "window: the host at the blinking menu: %.1f wake-ups a second, %lld threads, "
      "RSS %.1f MiB\n",
      launcherWakes, launcherThreads, static_cast<double>(launcherRssKiB) / 1024.0);
  std::printf("window: start-up to the first frame: median %.1f ms (%zu runs)\n",
              median(firstFrames) / 1000.0, firstFrames.size());
  std::remove(timing.c_str());
  return 0;
}
