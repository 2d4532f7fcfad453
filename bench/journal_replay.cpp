// The journal of a whole won game, as the game keeps it for a player: played
// in a real terminal (tmux) with the journal the ossin-grillikoju command
// asks for, from the launcher through six days at the helppo level (the last
// after a loan that puts the goal in hand) to the win and the thanks, with
// the keys at a player's pace. Then its size, how long the machine takes to
// replay it whole (the chain through the launcher and the level, as a resume
// replays it, on a world that nothing is shown or sounded on), and how long
// the real programs take from their start to the resumed screen of the same
// game cut off before its last day.
//   journal_replay <game directory> [replays]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/journal/build_identity.h"
#include "console/journal/journal_platform.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/null_platform.h"
#include "tests/support/processes.h"
#include "tests/support/snapshot.h"
#include "tests/support/test_files.h"
#include "web/game_programs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Presses `key` until `text` shows, the way a player waits for a screen.
bool pressUntil(e2e::TmuxSession& s, const std::string& key, const std::string& text) {
  for (int i = 0; i < 60; ++i) {
    if (s.waitForText(text, 0.5)) return true;
    s.keys({key});
  }
  return false;
}

bool step(e2e::TmuxSession& s, const std::vector<std::string>& keys, const std::string& text) {
  s.keys(keys, 0.25);
  return s.waitForText(text, 15);
}

// Plays up to the status screen before the winning day; `days` days first.
bool toTheLastDay(e2e::TmuxSession& s, int days) {
  if (!pressUntil(s, "x", "Valitseppa vaikeustaso.")) return false;
  if (!step(s, {"1"}, "Rahnulia kädessä =  750")) return false;
  for (int day = 0; day < days; ++day) {
    s.keys({"9"});
    if (!pressUntil(s, "x", "NAKKIEN MYYNIN VALVONTA")) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (!pressUntil(s, "x", "Valintasi")) return false;
  }
  return step(s, {"8"}, "(k/e)?") && step(s, {"e", "Enter"}, "Kuinka paljon otat velkaa??") &&
         step(s, {"2", "0", "0", "0", "Enter"}, "Rahnulia pankissa = -2000");
}

bool theLastDay(e2e::TmuxSession& s) {
  s.keys({"9"});
  if (!pressUntil(s, "x", "NAKKIEN MYYNIN VALVONTA")) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  if (!pressUntil(s, "x", "ONNITTELUT")) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  return step(s, {"Enter"}, "Kiitos kun pelasit") && s.waitForText("EXIT=0", 10);
}

std::string command(const std::string& game, const fs::path& state) {
  return "env GRILLI_JOURNAL=keep XDG_STATE_HOME=" + grilli::test::shellQuote(state.string()) +
         " " + grilli::test::shellQuote(game + "/launcher") + "; echo EXIT=$?; sleep 600";
}

// The world of a replay: a clock of its own for the replay's time limit,
// and an end of the run at the first call that the journal does not answer.
struct Answered {};
class ReplayWorld : public grilli::test::NullPlatform {
 public:
  void present(const console::Screen&) override { throw Answered{}; }
  void collectKeys(double, std::vector<console::Key>&) override { throw Answered{}; }
  bool takeBreak() override { throw Answered{}; }
  double monotonicSeconds() override { return secondsSince(Clock::time_point{}); }
  double secondsSinceMidnight() override { throw Answered{}; }
};

// Replays the journal whole, to the thanks that end the game; the seconds it
// took, or -1 when it did not get there.
double replaySeconds(const journal::Journal& j) {
  ReplayWorld world;
  web::ProgramHost host = web::gameHost(world);
  journal::JournalPlatform::Setup setup;
  setup.mode = journal::JournalPlatform::Mode::Resume;
  setup.journal = &j;
  const std::string first = j.records[j.sections.front()].file;
  const auto start = Clock::now();
  try {
    journal::JournalPlatform replay(host, first, setup);
    host.run(first, &replay);
  } catch (const Answered&) {
    std::fprintf(stderr, "journal_replay: the replay asked the world before the game's end\n");
    return -1;
  } catch (const journal::ReplayFailed& e) {
    std::fprintf(stderr, "journal_replay: %s\n", e.what());
    return -1;
  }
  const double took = secondsSince(start);
  if (grilli::test::screenText(host.screen()).find("Kiitos kun pelasit") == std::string::npos) {
    std::fprintf(stderr, "journal_replay: the replay did not end at the thanks\n");
    return -1;
  }
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: journal_replay <game directory> [replays]\n");
    return 2;
  }
  const std::string game = fs::absolute(argv[1]).string();
  const int replays = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  constexpr int kDays = 5;
  grilli::test::TempDir temp("grilli-journal-bench");
  const fs::path state = temp.path() / "state";
  const fs::path dir = state / "ossin-grillikoju";

  // The whole game, played through.
  {
    e2e::TmuxSession s(command(game, state), e2e::TmuxSession::Options{80, 25, "/"});
    if (!toTheLastDay(s, kDays) || !theLastDay(s)) {
      std::fprintf(stderr, "journal_replay: the game did not go as played:\n%s\n",
                   e2e::joined(s.screen()).c_str());
      return 1;
    }
  }
  std::ifstream in(dir / "last.journal", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // The game's files are read from its own directory, as the programs do.
  fs::current_path(game);
  const journal::ReadResult read = journal::readJournal(bytes, journal::buildIdentity());
  if (!read.journal || !read.journal->finished()) {
    std::fprintf(stderr, "journal_replay: last.journal does not read whole: %s\n",
                 read.fault.c_str());
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < replays; ++i) {
    const double t = replaySeconds(*read.journal);
    if (t < 0) return 1;
    times.push_back(t);
  }
  std::sort(times.begin(), times.end());
  std::printf("journal of a whole won game (launcher, helppo, %d days): %zu bytes, %zu records\n",
              kDays + 1, bytes.size(), read.journal->records.size());
  std::printf("replay of the whole game: median %.1f ms, min %.1f, max %.1f ms over %d replays\n",
              times[times.size() / 2] * 1e3, times.front() * 1e3, times.back() * 1e3, replays);

  // The same game cut off before its last day (SIGKILL of the level), and
  // the real programs started again: from the command to the resumed screen.
  fs::remove_all(dir);
  {
    e2e::TmuxSession s(command(game, state), e2e::TmuxSession::Options{80, 25, "/"});
    if (!toTheLastDay(s, kDays)) return 1;
    for (const pid_t pid : grilli::test::processesMarked("XDG_STATE_HOME=" + state.string())) {
      kill(pid, SIGKILL);
    }
  }
  const auto gameGone = [&state] {
    for (int i = 0; i < 200; ++i) {
      if (grilli::test::processesMarked("XDG_STATE_HOME=" + state.string()).empty()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  gameGone();
  std::vector<double> resumes;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    {
      e2e::TmuxSession s(command(game, state), e2e::TmuxSession::Options{80, 25, "/"});
      while (!s.waitForText("Rahnulia pankissa = -2000", 0.001)) {
        if (secondsSince(start) > 10) return 1;
      }
      resumes.push_back(secondsSince(start));
    }
    gameGone();  // the hang-up of its terminal ends it, its journal kept
  }
  std::sort(resumes.begin(), resumes.end());
  std::printf("resumed in tmux, the command to the screen it left: median %.0f ms, max %.0f ms\n",
              resumes[resumes.size() / 2] * 1e3, resumes.back() * 1e3);
  return 0;
}
