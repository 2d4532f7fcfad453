// The window host and the game's real programs end to end, each test on an
// X display of its own: the launcher's animation and the game in one window,
// keys typed on the keyboard, the picture pixel for pixel, closing the window
// mid-game, the credits kept after Esc, a won game and the arrest played
// through, a broken program and no display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/render/png_file.h"
#include "console/render/render.h"
#include "console/run_program.h"
#include "console/window/protocol.h"
#include "content/picture.h"
#include "game/sabotage.h"
#include "tests/e2e/required_tools.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/x_display.h"
#include "tests/support/processes.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_files.h"
#include "tests/support/tool_process.h"
#include "tests/support/until_still.h"
#include "tests/window/window_session.h"

#ifndef GRILLI_SHOW_PICTURE
#error "GRILLI_SHOW_PICTURE must name the picture test program"
#endif
#ifndef GRILLI_TONE_PROGRAM
#error "GRILLI_TONE_PROGRAM must name the tone test program"
#endif
#ifndef GRILLI_FROZEN_CLOCK_LIBRARY
#error "GRILLI_FROZEN_CLOCK_LIBRARY must name the preloaded clock"
#endif
#ifndef GRILLI_BAD_CLIENT
#error "GRILLI_BAD_CLIENT must name the broken test program"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kStatusCash[] = "Rahnulia kädessä =  500";
// Times of day for the frozen clock, in seconds after midnight: any for the
// win, and one whose draws at the first status screen make the sabotage
// noticed.
constexpr double kNoonSeconds = 12 * 3600.0;
constexpr double kArrestSeconds = 30019;
constexpr double kTicksPerSecond = 18.2;

bool anyRuns(const WindowSession& s, const std::string& name) {
  const auto pids = s.processes();
  return std::any_of(pids.begin(), pids.end(), [&](pid_t p) {
    return fs::path(WindowSession::executableOf(p)).filename() == name;
  });
}

std::string processList(const WindowSession& s) {
  std::string out;
  for (pid_t p : s.processes()) out += std::to_string(p) + " " + WindowSession::commandOf(p) + "\n";
  return out;
}

// Whether every process the session started has gone. A program the host
// killed at its end may still be on its way out when the host's own exit is
// seen (a starved machine reaps it a moment later), so this waits a little.
bool allProcessesGone(const WindowSession& s) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!s.processes().empty()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

constexpr char kClosesOnAKey[] = "mikä tahansa näppäin sulkee";

bool titleSays(WindowSession& s, const std::string& words, double timeoutSeconds = 15) {
  return s.waitFor([&](const std::string&) { return s.title().find(words) != std::string::npos; },
                   timeoutSeconds);
}

bool titleSaysAKeyCloses(WindowSession& s, double timeoutSeconds = 15) {
  return titleSays(s, kClosesOnAKey, timeoutSeconds);
}

// Presses F12 and returns the file that the title says the screen was saved
// in, or "" when it does not say so.
std::string screenshotByF12(WindowSession& s) {
  constexpr char kSaved[] = "kuva tallennettu: ";
  s.keys({"F12"});
  if (!titleSays(s, kSaved)) return "";
  const std::string title = s.title();
  return title.substr(title.find(kSaved) + std::strlen(kSaved));
}

// Presses the key until the text is on screen, giving each press time to be
// answered: keys typed while a screen pauses are thrown away.
bool pressUntil(WindowSession& s, const std::string& key, const std::string& text,
                double timeoutSeconds = 60) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(timeoutSeconds));
  while (!s.waitForText(text, 1.5)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    s.keys({key});
  }
  return true;
}

// From the launcher's first screen through its animation and rules to the menu
// of levels.
bool toTheLevelMenu(WindowSession& s) { return pressUntil(s, "space", "3. Vaikea"); }

// A program of the game directory started with the wall clock standing still
// at a time of day, so that the game's draws are those of that time. The
// script lives in `dir`; the host starts it as its program.
std::string withFrozenClock(const fs::path& dir, const std::string& program, double clockSeconds) {
  const fs::path script = dir / ("frozen-" + program);
  std::ofstream out(script);
  out << "#!/bin/sh\n"
      << "export TZ=UTC0 GRILLI_FROZEN_CLOCK=" << clockSeconds << "\n"
      << "export LD_PRELOAD=" << GRILLI_FROZEN_CLOCK_LIBRARY << "\n"
      << "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"\n"
      << "exec " << GRILLI_GAME_DIR << "/" << program << "\n";
  out.close();
  fs::permissions(script, fs::perms::owner_all);
  return script.string();
}

// The game's picture as the machine shows it, rendered here on a scripted
// platform from the picture files of the game directory.
render::Frame expectedPicture() {
  grilli::test::ScriptedPlatform scripted;
  scripted.key("x", 1.0);
  const fs::path before = fs::current_path();
  fs::current_path(GRILLI_GAME_DIR);
  console::runConsoleProgram(scripted, {"KUVA"}, [](console::Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    content::PictureLoader(con, "tuho");
    con.pause(0);
  });
  fs::current_path(before);
  render::Frame expected;
  render::renderScreen(scripted.screen(), {}, expected);
  return expected;
}

// Waits until the window (at --scale 1 --aspect square) shows the 320x200
// frame in its middle pixel for pixel; returns the colour components that
// still differ at the end, -1 when there was no screenshot of the right size.
int waitForPicture(WindowSession& s, const render::Frame& expected, double timeoutSeconds = 20) {
  const auto at = [](const render::Frame& f, int px, int py, int c) {
    return f.rgba[(std::size_t(py) * std::size_t(f.width) + std::size_t(px)) * 4 + c];
  };
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(timeoutSeconds));
  int differences = -1;
  std::optional<render::Frame> shot;
  do {
    shot = s.screenshot();
    if (!shot || shot->width != render::kTextWidth || shot->height != render::kTextHeight) {
      differences = -1;
      continue;
    }
    const int left = (shot->width - expected.width) / 2;
    const int top = (shot->height - expected.height) / 2;
    differences = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        for (int k = 0; k < 3; ++k) {
          differences += at(*shot, left + x, top + y, k) != at(expected, x, y, k);
        }
      }
    }
  } while (differences != 0 && std::chrono::steady_clock::now() < end);
  if (differences != 0 && shot) render::writePng("window_mode13_actual.png", *shot);
  return differences;
}

// What SDL's disk audio driver wrote: signed 16-bit mono at 44100 Hz.
struct Sound {
  double soundingSeconds = 0;  // samples that are not silence
  int halfWaves = 0;           // sign changes between sounding samples
};

Sound readSound(const std::string& raw) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<std::int16_t> samples;
  for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
  Sound sound;
  std::size_t sounding = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sounding += samples[i] != 0;
    if (i == 0) continue;
    sound.halfWaves +=
        (samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0;
  }
  sound.soundingSeconds = static_cast<double>(sounding) / 44100.0;
  return sound;
}

// The host with SDL's disk audio driver writing what it plays to `raw`.
std::vector<std::string> diskAudio(const std::string& raw) {
  return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw, "SDL_DISKAUDIODELAY=1"};
}

class WindowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingTools({"Xvfb", "xdotool", "import", "setxkbmap"});
    ASSERT_TRUE(missing.empty()) << missing;
    display_ = std::make_unique<XvfbDisplay>();
  }
  std::unique_ptr<XvfbDisplay> display_;
};

TEST_F(WindowE2E, TheLauncherPlaysItsAnimationAndExecsKeskiInTheSameWindow) {
  WindowSession s({"--scale", "1"});
  ASSERT_FALSE(s.windowId().empty());
  // The animation player, started through the shell, draws in this window.
  ASSERT_TRUE(s.waitForText("GRILLIKOJU")) << s.screen();
  EXPECT_TRUE(anyRuns(s, "play")) << processList(s);
  EXPECT_EQ(s.windowCount(), 1);

  // Keys end the animation and the rules; the menu comes.
  ASSERT_TRUE(toTheLevelMenu(s)) << s.screen();
  s.keys({"2"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  // keski.PEL took the launcher's place: the host's one child, in one window.
  pid_t child = 0;
  for (pid_t p : s.processes()) {
    if (p != s.hostPid()) child = p;
  }
  EXPECT_EQ(fs::path(WindowSession::executableOf(child)).filename(), "keski.PEL") << processList(s);
  EXPECT_EQ(s.windowCount(), 1);
  EXPECT_TRUE(s.stderrText().empty()) << s.stderrText();
}

// Keys typed ahead at the menu pass to the game the menu starts: the level
// (helppo) and the game's first choice (hot dogs to buy) in one go.
TEST_F(WindowE2E, KeysTypedAheadAtTheMenuReachTheGame) {
  WindowSession s({});
  ASSERT_TRUE(toTheLevelMenu(s)) << s.screen();
  // The launcher stands still while both keys come, so that its next look
  // at the keyboard takes them both.
  pid_t launcher = 0;
  for (const pid_t p : s.processes()) {
    if (p != s.hostPid()) launcher = p;
  }
  ASSERT_GT(launcher, 0) << processList(s);
  kill(launcher, SIGSTOP);
  ASSERT_TRUE(grilli::test::reachesState(launcher, 'T'));
  s.keysAtOnce({"1", "2"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(launcher, SIGCONT);
  EXPECT_TRUE(s.waitForText("Kunka monta nakkia ostat ??\n")) << s.screen();
}

TEST_F(WindowE2E, KeysTypedOnTheKeyboardReachTheGame) {
  // A Finnish keyboard, which has its own keys for ä, ö and å.
  ASSERT_EQ(runCommand({"setxkbmap", "fi"}).status, 0);
  WindowSession s({"keski.PEL"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"2"});
  // (The screen log drops the blanks at the end of a row.)
  ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ??\n")) << s.screen();
  s.type("ä");
  ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ?? ä\n"))
      << ::testing::PrintToString(s.screen());
  // Left onto the ä; the editor starts in overwrite mode.
  s.keys({"Left"});
  s.type("1");
  ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ?? 1\n")) << s.screen();
  s.keys({"Return"});
  EXPECT_TRUE(s.waitForText("Nakkeja jäljellä =  11")) << s.screen();
}

// The most memory a process has held, in kB, from /proc.
long peakMemoryKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// A window far larger than any screen costs the host its own surface, but
// what the host keeps of the pictures stays the size of a 4K screen's.
TEST_F(WindowE2E, AWindowLargerThanAnyScreenKeepsItsPicturesSmall) {
  WindowSession s({"keski.PEL"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  ASSERT_EQ(runCommand({"xdotool", "windowsize", "--sync", s.windowId(), "8000", "8000"}).status,
            0);
  // A screen with the cursor blinking: both of its phases are laid out.
  s.keys({"2"});
  ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ??\n")) << s.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The surface of 8000x8000 alone is 250 MB; a picture kept at the
  // window's size would be as much again, each.
  EXPECT_LT(peakMemoryKb(s.hostPid()), 700 * 1024);
}

// Started with its standard descriptors closed, the host and its program
// find /dev/null there, not the display's connection or their own.
TEST_F(WindowE2E, ClosedStandardDescriptorsAreNullForTheHostAndItsProgram) {
  const grilli::test::TempDir home("grilli-closed");
  const std::string mark = "GRILLI_E2E_MARK=" + home.path().string();
  sys::ProcessStart start = grilli::test::toolStart(
      {"sh", "-c", "exec \"$0\" keski.PEL <&- >&- 2>&-", std::string(GRILLI_GAME_DIR) + "/window"});
  start.env = sys::environmentWith({"SDL_AUDIODRIVER=dummy", "HOME=" + home.path().string(), mark});
  grilli::test::ProcessReaper reaper;
  const pid_t host = grilli::test::startTool(start);
  reaper.child(host);
  // What descriptors 0-2 of a process name, or nothing once it has gone.
  const auto standardOf = [](pid_t p) {
    std::vector<std::string> targets;
    for (int fd = 0; fd <= 2; ++fd) {
      std::error_code error;
      const fs::path target =
          fs::read_symlink("/proc/" + std::to_string(p) + "/fd/" + std::to_string(fd), error);
      if (error) return std::vector<std::string>{};
      targets.push_back(target.string());
    }
    return targets;
  };
  // The host and its program, each looked at while it runs: a process on
  // its way (a child between its start and its program) carries the mark
  // too, and may be gone before its descriptors are read.
  std::vector<std::pair<std::string, std::vector<std::string>>> seen;
  for (int i = 0; i < 500 && seen.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seen.clear();
    const std::vector<pid_t> started = grilli::test::processesMarked(mark);
    for (const pid_t p : started) {
      reaper.process(p);
      std::vector<std::string> targets = standardOf(p);
      if (!targets.empty()) seen.emplace_back(WindowSession::commandOf(p), std::move(targets));
    }
    if (started.size() != 2) seen.clear();
  }
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& [command, targets] : seen) {
    for (int fd = 0; fd <= 2; ++fd) EXPECT_EQ(targets[fd], "/dev/null") << command << " " << fd;
  }
}

// Ctrl+C is the Break only while a line is typed; Ctrl+Break always is.
TEST_F(WindowE2E, CtrlCBreaksALineAndCtrlBreakBreaksTheMenu) {
  {
    WindowSession s({"keski.PEL"});
    ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
    s.keys({"ctrl+c"});  // at the menu: the key code 3, which the menu ignores
    s.keys({"2"});
    ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ??\n")) << s.screen();
    s.keys({"ctrl+c"});
    ASSERT_TRUE(s.waitForText("*Break*")) << s.screen();
    ASSERT_TRUE(s.waitForText("Hit any key to return to system")) << s.screen();
    // Keys in the report's short pause are thrown away; the next one counts.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    s.keys({"space"});
    ASSERT_TRUE(s.waitFor([&](const std::string&) { return s.processes().size() == 1; }));
    s.keys({"space"});
    EXPECT_EQ(s.waitExit(), 130);
  }
  {
    WindowSession s({"keski.PEL"});
    ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
    s.keys({"ctrl+Pause"});
    ASSERT_TRUE(s.waitForText("*Break*")) << s.screen();
  }
}

// The keys typed while the animation player runs that it does not take wait
// for the game: the first ends the animation, the next the day's report, the
// last two open the purchase of hot dogs and type its answer.
TEST_F(WindowE2E, KeysTypedAheadThroughTheAnimationWaitForTheGame) {
  for (const double delay : {0.0, 0.4, 1.5}) {
    SCOPED_TRACE(delay);
    WindowSession s({"vaikea.PEL"});
    ASSERT_TRUE(s.waitForText("Valintasi")) << s.screen();
    s.keys({"9"});
    ASSERT_TRUE(s.waitFor([&](const std::string&) { return anyRuns(s, "play"); }))
        << processList(s);
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    s.keysAtOnce({"x", "x", "2", "5"});
    ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ?? 5\n")) << s.screen();
  }
}

TEST_F(WindowE2E, ThePictureIsShownPixelForPixelInMode13) {
  // The picture program beside copies of the game's picture files.
  const grilli::test::TempDir scratch("grilli-picture");
  const fs::path& dir = scratch.path();
  grilli::test::copyPictureFiles(GRILLI_GAME_DIR, dir);
  fs::copy_file(GRILLI_SHOW_PICTURE, dir / "show_picture");

  // What the machine shows, rendered here from the same picture files.
  const render::Frame expected = expectedPicture();
  ASSERT_EQ(expected.width, 320);
  const auto lit = std::count_if(expected.rgba.begin(), expected.rgba.end(),
                                 [](std::uint8_t v) { return v != 0 && v != 0xFF; });
  ASSERT_GT(lit, 1000) << "the picture did not load here";

  WindowSession s({"--scale", "1", "--aspect", "square", (dir / "show_picture").string()});
  ASSERT_TRUE(s.waitForText("mode 13")) << s.screen() << s.stderrText();
  EXPECT_EQ(waitForPicture(s, expected), 0);
  // A key ends the program; the picture stays until one more closes the window.
  s.keys({"space"});
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
}

// Closing the window is a hang-up: the programs end, none is left, and the
// host ends with the game's status of a hang-up.
TEST_F(WindowE2E, ClosingTheWindowMidGameLeavesNoProcessBehind) {
  for (bool duringAnimation : {true, false}) {
    SCOPED_TRACE(duringAnimation ? "while play ajo.anm runs" : "at the menu");
    WindowSession s({"keski.PEL"});
    ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
    if (duringAnimation) {
      s.keys({"9"});
      ASSERT_TRUE(s.waitFor([&](const std::string&) { return anyRuns(s, "play"); }))
          << processList(s);
    }
    const std::size_t running = s.processes().size();
    EXPECT_GE(running, duringAnimation ? 4u : 2u) << processList(s);  // host, game (sh, play)
    s.closeWindow();
    EXPECT_EQ(s.waitExit(), 128 + SIGHUP);
    EXPECT_TRUE(allProcessesGone(s)) << processList(s);
  }
}

// The display going from under the host ends the game as closing the
// window does: the hang-up, and the program's own status.
TEST_F(WindowE2E, AWindowDestroyedOrAConnectionBrokenIsAHangUp) {
  for (const bool kill : {false, true}) {
    WindowSession s({"keski.PEL"});
    ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
    if (kill) {
      s.killXClient();
    } else {
      s.destroyWindow();
    }
    EXPECT_EQ(s.waitExit(), 128 + SIGHUP) << (kill ? "xkill: " : "destroyed: ") << s.stderrText();
    EXPECT_TRUE(allProcessesGone(s)) << processList(s);
  }
}

// Once the game has ended, the cursor blinks where the credits left it: row
// 13, column 1, as the PC leaves it to the command line.
TEST_F(WindowE2E, TheCursorBlinksWhereTheGameLeftItAfterItsEnd) {
  WindowSession s({"--scale", "1", "--aspect", "square", "keski.PEL"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"Escape"});
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  // The underline's first scan line in the cell of row 13, column 1.
  const int x = 4, y = 12 * 16 + 13;
  bool lit = false, dark = false;
  int shots = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(lit && dark) && std::chrono::steady_clock::now() < end) {
    const auto shot = s.screenshot();
    if (!shot || shot->width != render::kTextWidth || shot->height != render::kTextHeight) continue;
    ++shots;
    const std::size_t at = (std::size_t(y) * std::size_t(shot->width) + std::size_t(x)) * 4;
    (shot->rgba[at] != 0 ? lit : dark) = true;
  }
  EXPECT_TRUE(lit) << "the cursor never showed in " << shots << " screenshots";
  EXPECT_TRUE(dark) << "the cursor did not blink in " << shots << " screenshots";
}

TEST_F(WindowE2E, TheWindowKeepsTheCreditsAfterEscUntilAKey) {
  WindowSession s({"keski.PEL"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"Escape"});
  ASSERT_TRUE(s.waitForText("Hyviä jatkoja toivoo Grillitiimi")) << s.screen();
  // The game has ended; its window has not, and it says how to close it.
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  EXPECT_FALSE(s.waitExit(0.5));
  EXPECT_EQ(s.processes(), std::vector<pid_t>{s.hostPid()}) << processList(s);
  EXPECT_TRUE(s.zombieChildren().empty());
  EXPECT_TRUE(s.waitForText("Hyviä jatkoja toivoo Grillitiimi", 0));

  // F12 saves the screen unscaled and says where; it does not close.
  const std::string file = screenshotByF12(s);
  ASSERT_FALSE(file.empty()) << s.title();
  EXPECT_EQ(file.rfind(s.home() + "/Pictures/ossin-grillikoju-", 0), 0u) << file;
  const auto saved = render::readPng(file);
  ASSERT_TRUE(saved) << file;
  EXPECT_EQ(saved->width, render::kTextWidth);
  EXPECT_EQ(saved->height, render::kTextHeight);
  EXPECT_FALSE(s.waitExit(0.2));

  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
}

// GRILLI_LANGUAGE=en for the host: the launcher it starts, its animation
// and the level the launcher starts are in English, and so is the title
// once the game has ended.
TEST_F(WindowE2E, TheWindowPlaysInEnglishWhenTheLanguageIsChosen) {
  WindowSession s({"launcher"}, {"GRILLI_LANGUAGE=en"});
  ASSERT_TRUE(s.waitForText("Good morning! Ossin Grillikoju opens its hatch.")) << s.screen();
  ASSERT_TRUE(pressUntil(s, "x", "Go on, choose the difficulty level.")) << s.screen();
  s.keys({"2"});
  ASSERT_TRUE(s.waitForText("Dough in hand =  500")) << s.screen();
  s.keys({"Escape"});
  ASSERT_TRUE(s.waitForText("Best wishes from Grillitiimi")) << s.screen();
  ASSERT_TRUE(titleSays(s, "the program has ended, any key closes the window")) << s.title();
  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_TRUE(s.stderrText().empty()) << s.stderrText();
}

// F12 saves in the pictures directory that the environment names, and with
// no home and none named it says that there is nowhere to save.
TEST_F(WindowE2E, F12SavesWhereTheEnvironmentSaysOrSaysThereIsNowhere) {
  const grilli::test::TempDir dir("grilli-pictures");
  const std::string named = (dir.path() / "kuvat").string();
  {
    WindowSession s({"keski.PEL"}, {"XDG_PICTURES_DIR=" + named});
    ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
    const std::string file = screenshotByF12(s);
    ASSERT_FALSE(file.empty()) << s.title();
    EXPECT_EQ(file.rfind(named + "/ossin-grillikoju-", 0), 0u) << file;
    EXPECT_TRUE(render::readPng(file)) << file;
    // F12 held down for a second is one picture, whatever the repeat.
    const auto saved = [&] {
      return std::distance(fs::directory_iterator(named), fs::directory_iterator());
    };
    s.hold("F12", 1.0);
    for (int i = 0; i < 100 && saved() < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(saved(), 2);
  }
  WindowSession s({"keski.PEL"}, {"HOME="});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"F12"});
  EXPECT_TRUE(titleSays(s, "kuvalle ei ole paikkaa")) << s.title();
}

// A game played from the launcher to a win: hot dogs bought, a price set, a
// day of sales, a loan that puts the goal in hand and the day that ends with it. The clock
// stands still, so the day's customers are the same on every run.
TEST_F(WindowE2E, TheLauncherPlaysToAWinAndTheThanks) {
  const grilli::test::TempDir dir("grilli-win");
  WindowSession s({withFrozenClock(dir.path(), "launcher", kNoonSeconds)});
  ASSERT_TRUE(toTheLevelMenu(s)) << s.screen();
  s.keys({"2"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"2"});
  ASSERT_TRUE(s.waitForText("Kunka monta nakkia ostat ??")) << s.screen();
  s.type("20");
  s.keys({"Return"});
  ASSERT_TRUE(s.waitForText("Rahnulia kädessä =  480")) << s.screen();
  EXPECT_NE(s.screen().find("Nakkeja jäljellä =  30"), std::string::npos) << s.screen();
  s.keys({"1"});
  ASSERT_TRUE(s.waitForText("hinta ??")) << s.screen();
  s.type("9");
  s.keys({"Return"});
  ASSERT_TRUE(s.waitForText("Nakin hinta =  9")) << s.screen();
  s.keys({"9"});
  ASSERT_TRUE(pressUntil(s, "x", "NAKKIEN MYYNIN VALVONTA")) << s.screen();
  ASSERT_TRUE(pressUntil(s, "x", "Valintasi")) << s.screen();

  s.keys({"8"});
  ASSERT_TRUE(s.waitForText("Haluatko maksaa velkasi? (k/e)?")) << s.screen();
  s.type("e");
  s.keys({"Return"});
  ASSERT_TRUE(s.waitForText("Kuinka paljon otat velkaa??")) << s.screen();
  s.type("1000");
  s.keys({"Return"});
  ASSERT_TRUE(s.waitForText("Rahnulia pankissa = -1000")) << s.screen();
  s.keys({"9"});
  ASSERT_TRUE(pressUntil(s, "x", "NAKKIEN MYYNIN VALVONTA")) << s.screen();
  ASSERT_TRUE(pressUntil(s, "x", "!-! ONNITTELUT !-!")) << s.screen();

  const std::string win = s.screen();
  EXPECT_NE(win.find("Olet tienannut 1500 markkaa!!!!!"), std::string::npos) << win;
  EXPECT_NE(win.find("Rahnulia jäi pankkiin = -1000 mk"), std::string::npos) << win;
  const std::string cashLabel = "Rahnulia jäi käteen   = ";
  const std::size_t cashAt = win.find(cashLabel);
  ASSERT_NE(cashAt, std::string::npos) << win;
  EXPECT_GE(std::stoi(win.substr(cashAt + cashLabel.size())), 1500) << win;
  ASSERT_TRUE(s.waitForText("Paina numero ykköstä (1) jos haluat tulostaa listan.")) << win;

  // Enter without the 1: the thanks, the end of the game, the window kept.
  s.keys({"Return"});
  ASSERT_TRUE(s.waitForText("Kiitos kun pelasit Ossin Grillikoju v1.5-peliä.")) << s.screen();
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  EXPECT_EQ(s.processes(), std::vector<pid_t>{s.hostPid()}) << processList(s);
  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_TRUE(s.stderrText().empty()) << s.stderrText();
}

// What the window shows of a screen: the screen log's mode and rows, and
// each picture that its blink shows (the line input's cursor blinks).
struct Shown {
  std::string rows;
  std::vector<std::vector<std::uint8_t>> pictures;
};

std::string rowsOf(const std::string& screenLog) {
  return screenLog.substr(0, screenLog.rfind("frames "));
}

// The screen's pictures over `seconds`, or until it has shown `pictures` of
// them (both phases of the cursor's blink) within `limitSeconds`: a loaded
// display takes its screenshots slowly.
Shown shownFor(WindowSession& s, double seconds, std::size_t pictures = 0,
               double limitSeconds = 20) {
  Shown shown{rowsOf(s.screen()), {}};
  const auto since = std::chrono::steady_clock::now();
  const auto elapsed = [&since] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  };
  while (elapsed() < seconds || (shown.pictures.size() < pictures && elapsed() < limitSeconds)) {
    const auto shot = s.screenshot();
    if (!shot || shot->width != render::kTextWidth || shot->height != render::kTextHeight) continue;
    if (std::find(shown.pictures.begin(), shown.pictures.end(), shot->rgba) ==
        shown.pictures.end()) {
      shown.pictures.push_back(shot->rgba);
    }
  }
  return shown;
}

// From the launcher to a price of 7 typed and not yet entered, in keski.
void toThePriceTyped(WindowSession& s) {
  ASSERT_TRUE(toTheLevelMenu(s)) << s.screen();
  s.keys({"2"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"1"});
  ASSERT_TRUE(s.waitForText("hinta ??")) << s.screen();
  s.type("7");
  ASSERT_TRUE(s.waitForText("hinta ?? 7")) << s.screen();
}

// The screen log's rows once the screen has stood still for a moment.
std::string settledRows(WindowSession& s) {
  return grilli::test::untilStill([&s] { return rowsOf(s.screen()); });
}

// From there through the price, a day and Esc to the end; the screen log's
// rows at each step.
std::vector<std::string> toTheEnd(WindowSession& s) {
  std::vector<std::string> rows;
  s.keys({"Return"});
  EXPECT_TRUE(s.waitForText("Nakin hinta =  7")) << s.screen();
  EXPECT_TRUE(s.waitForText("Valintasi")) << s.screen();
  rows.push_back(settledRows(s));
  s.keys({"9"});
  EXPECT_TRUE(pressUntil(s, "x", "NAKKIEN MYYNIN VALVONTA")) << s.screen();
  rows.push_back(settledRows(s));
  EXPECT_TRUE(pressUntil(s, "x", "Valintasi")) << s.screen();
  rows.push_back(settledRows(s));
  s.keys({"Escape"});
  EXPECT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  rows.push_back(rowsOf(s.screen()));
  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
  return rows;
}

// A game in the window with the journal the desktop entry's command asks
// for: closed while a line is typed, it opens again at the very screen it
// left (the same pictures pixel for pixel), its title says that it goes on,
// and it plays on to the end as the game that was never closed.
TEST_F(WindowE2E, AGameClosedMidLineOpensAgainWhereItWasAndPlaysOnAlike) {
  const grilli::test::TempDir dir("grilli-resume");
  const std::string program = withFrozenClock(dir.path(), "launcher", kNoonSeconds);
  const std::vector<std::string> args = {"--scale", "1", "--aspect", "square", program};
  const std::vector<std::string> journal = {"GRILLI_JOURNAL=keep",
                                            "XDG_STATE_HOME=" + (dir.path() / "state").string()};
  const fs::path state = dir.path() / "state" / "ossin-grillikoju";
  std::vector<std::string> expected;
  {
    WindowSession whole(args, journal);
    toThePriceTyped(whole);
    if (HasFatalFailure()) return;
    expected = toTheEnd(whole);
  }
  EXPECT_FALSE(fs::exists(state / "journal"));

  Shown before;
  {
    WindowSession closed(args, journal);
    toThePriceTyped(closed);
    if (HasFatalFailure()) return;
    // Both pictures of the typed line: its cursor shown and not.
    before = shownFor(closed, 1.5, 2);
    closed.closeWindow();
    EXPECT_EQ(closed.waitExit(), 128 + SIGHUP);
  }
  ASSERT_TRUE(fs::exists(state / "journal"));
  ASSERT_EQ(before.pictures.size(), 2u);

  WindowSession again(args, journal);
  ASSERT_TRUE(again.waitForText("hinta ?? 7")) << again.screen();
  EXPECT_TRUE(titleSays(again, "keskeytynyt peli jatkuu")) << again.title();
  const Shown after = shownFor(again, 1.0);
  EXPECT_EQ(after.rows, before.rows);
  ASSERT_FALSE(after.pictures.empty());
  for (const auto& picture : after.pictures) {
    EXPECT_NE(std::find(before.pictures.begin(), before.pictures.end(), picture),
              before.pictures.end())
        << "a picture of the resumed screen that the closed window never showed";
  }
  EXPECT_EQ(toTheEnd(again), expected);
  EXPECT_TRUE(again.stderrText().empty()) << again.stderrText();
  EXPECT_FALSE(fs::exists(state / "journal"));
}

// The sabotage noticed, at a time of day whose draw is the arrest: the
// picture in the window pixel for pixel, the siren from the host's speaker,
// the arrest and the credits.
TEST_F(WindowE2E, TheArrestShowsThePictureSoundsTheSirenAndEndsInTheCredits) {
  const grilli::test::TempDir dir("grilli-arrest");
  const std::string raw = (dir.path() / "audio.raw").string();
  const render::Frame expected = expectedPicture();
  WindowSession s({"--scale", "1", "--aspect", "square",
                   withFrozenClock(dir.path(), "keski.PEL", kArrestSeconds)},
                  diskAudio(raw));
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"7"});
  ASSERT_TRUE(s.waitForText("Miten ois? (k/e)?")) << s.screen();
  s.type("k");
  s.keys({"Return"});
  ASSERT_TRUE(s.waitForText("Paina enteriä jatkaaksesi.")) << s.screen();
  // No key: the pause ends by itself and the picture waits for one.
  ASSERT_TRUE(s.waitForText("mode 13", 30)) << s.screen();
  EXPECT_EQ(waitForPicture(s, expected), 0);
  s.keys({"space"});
  ASSERT_TRUE(s.waitForText("Peli on loppunut !", 60)) << s.screen();
  ASSERT_TRUE(s.waitForText("Hyviä jatkoja toivoo Grillitiimi", 30)) << s.screen();
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);

  // Every tone of the siren sounded, at its own pitch for its own length.
  double seconds = 0, halfWaves = 0;
  for (int hertz : game::sirenFrequencies()) {
    const double toneSeconds = game::sirenTicks(hertz) / kTicksPerSecond;
    seconds += toneSeconds;
    halfWaves += 2 * hertz * toneSeconds;
  }
  const Sound siren = readSound(raw);
  EXPECT_NEAR(siren.soundingSeconds, seconds, 0.05 * seconds);
  EXPECT_NEAR(siren.halfWaves, halfWaves, 0.1 * halfWaves) << siren.soundingSeconds << " s";
}

TEST_F(WindowE2E, AMalformedMessageDisconnectsTheProgramAndKeepsTheLastGoodFrame) {
  WindowSession s({GRILLI_BAD_CLIENT});
  ASSERT_TRUE(s.waitForText("VIIMEINEN HYVA KUVA")) << s.screen();
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  const std::string err = s.stderrText();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("yhteys katkaistu"), std::string::npos) << err;
  EXPECT_NE(s.screen().find("VIIMEINEN HYVA KUVA"), std::string::npos);
  const auto shot = s.screenshot();
  ASSERT_TRUE(shot);
  // Yellow text at the top left: the frame is still on screen.
  bool yellow = false;
  for (int y = 0; y < 16 && !yellow; ++y) {
    for (int x = 0; x < 9 * 19 && !yellow; ++x) {
      const std::size_t at = (std::size_t(y) * std::size_t(shot->width) + std::size_t(x)) * 4;
      yellow = shot->rgba[at] == 0xFF && shot->rgba[at + 1] == 0xFF && shot->rgba[at + 2] == 0x55;
    }
  }
  EXPECT_TRUE(yellow);
  s.keys({"Return"});
  EXPECT_EQ(s.waitExit(), 0);  // the broken program's own status
}

TEST_F(WindowE2E, AnOversizedMessageIsOneLineThatSaysItsSize) {
  const std::size_t size = window::maxMessageBytes() + 1000;
  WindowSession s({GRILLI_BAD_CLIENT}, {"GRILLI_BAD_PACKET_BYTES=" + std::to_string(size)});
  ASSERT_TRUE(s.waitForText("VIIMEINEN HYVA KUVA")) << s.screen();
  ASSERT_TRUE(titleSaysAKeyCloses(s)) << s.title();
  const std::string err = s.stderrText();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("(" + std::to_string(size) + " tavua)"), std::string::npos) << err;
  s.keys({"Return"});
  EXPECT_EQ(s.waitExit(), 0);
}

// The speaker sounds in the host: SDL's disk driver writes what it plays.
TEST_F(WindowE2E, TheProgramsToneSoundsInTheHost) {
  const grilli::test::TempDir dir("grilli-audio");
  const std::string raw = (dir.path() / "audio.raw").string();
  {
    WindowSession s({GRILLI_TONE_PROGRAM}, diskAudio(raw));
    ASSERT_TRUE(titleSaysAKeyCloses(s, 20)) << s.title() << s.stderrText();
    s.keys({"space"});
    EXPECT_EQ(s.waitExit(), 0);
  }
  // The half waves of one second of 440 Hz.
  const Sound sound = readSound(raw);
  EXPECT_NEAR(sound.halfWaves, 880, 10) << sound.soundingSeconds << " s of sound";
}

TEST_F(WindowE2E, AProgramThatCannotStartIsOneLineAndStatus2) {
  WindowSession s({"/nonexistent/program"});
  EXPECT_EQ(s.waitExit(), 2);
  const std::string err = s.stderrText();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("/nonexistent/program"), std::string::npos) << err;
}

TEST(WindowHost, WithoutADisplayItSaysSoInOneLineAndFails) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // SDL left to choose falls back to a driver that shows nothing; a display
  // that names no server is no display either.
  for (const std::vector<std::string>& env :
       std::vector<std::vector<std::string>>{{"SDL_VIDEODRIVER=x11"}, {}, {"DISPLAY=:999"}}) {
    const std::string what = env.empty() ? "nothing set" : env[0];
    WindowSession s({}, env);
    EXPECT_EQ(s.waitExit(), GRILLI_WINDOW_NO_DISPLAY) << what;
    const std::string err = s.stderrText();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << ": " << err;
    EXPECT_TRUE(allProcessesGone(s)) << what << ": " << processList(s);
  }
}

}  // namespace
}  // namespace e2e
