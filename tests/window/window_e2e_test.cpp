// The window host and the game's real programs end to end, each test on an
// X display of its own: the launcher's animation and the game in one window,
// keys typed on the keyboard, the picture pixel for pixel, closing the window
// mid-game, the credits kept after Esc, a broken program and no display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "console.h"
#include "picture.h"
#include "png_file.h"
#include "render.h"
#include "required_tools.h"
#include "scripted_platform.h"
#include "tmux_session.h"
#include "window_session.h"
#include "x_display.h"

#ifndef GRILLI_SHOW_PICTURE
#error "GRILLI_SHOW_PICTURE must name the picture test program"
#endif
#ifndef GRILLI_TONE_PROGRAM
#error "GRILLI_TONE_PROGRAM must name the tone test program"
#endif
#ifndef GRILLI_BAD_CLIENT
#error "GRILLI_BAD_CLIENT must name the broken test program"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kStatusCash[] = "Rahnulia kädessä =  500";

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
  ASSERT_TRUE(s.waitFor([&](const std::string& screen) {
    if (screen.find("3. Vaikea") != std::string::npos) return true;
    s.keys({"space"});
    return false;
  })) << s.screen();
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

TEST_F(WindowE2E, ThePictureIsShownPixelForPixelInMode13) {
  // The picture program beside copies of the game's picture files.
  const fs::path dir = fs::temp_directory_path() / ("grilli-picture-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* file : {"tuho.pal", "tuho.kuv"}) {
    fs::copy_file(fs::path(GRILLI_GAME_DIR) / file, dir / file,
                  fs::copy_options::overwrite_existing);
  }
  fs::copy_file(GRILLI_SHOW_PICTURE, dir / "show_picture", fs::copy_options::overwrite_existing);

  // What the machine shows, rendered here from the same program on a
  // scripted platform.
  grilli::test::ScriptedPlatform scripted;
  scripted.key("x", 1.0);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  console::runConsoleProgram(scripted, {"KUVA"}, [](console::Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    content::PictureLoader(con, "tuho");
    con.pause(0);
  });
  fs::current_path(before);
  render::Frame expected;
  render::renderScreen(scripted.screen(), {}, expected);
  ASSERT_EQ(expected.width, 320);
  const auto lit = std::count_if(expected.rgba.begin(), expected.rgba.end(),
                                 [](std::uint8_t v) { return v != 0 && v != 0xFF; });
  ASSERT_GT(lit, 1000) << "the picture did not load here";

  WindowSession s({"--scale", "1", "--aspect", "square", (dir / "show_picture").string()});
  ASSERT_TRUE(s.waitForText("mode 13")) << s.screen() << s.stderrText();
  // The screen log is written once the host has drawn the frame; the X
  // server may show it a little later, so the screenshot is taken again
  // until it matches or the limit is reached.
  const auto differencesIn = [&](const render::Frame& frame) {
    const int left = (frame.width - 320) / 2, top = (frame.height - 200) / 2;
    int n = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        for (int k = 0; k < 3; ++k) {
          const auto at = [](const render::Frame& f, int px, int py, int c) {
            return f.rgba[(std::size_t(py) * std::size_t(f.width) + std::size_t(px)) * 4 + c];
          };
          n += at(frame, left + x, top + y, k) != at(expected, x, y, k);
        }
      }
    }
    return n;
  };
  std::optional<render::Frame> shot;
  int differences = -1;
  s.waitFor([&](const std::string&) {
    shot = s.screenshot();
    if (!shot || shot->width != render::kTextWidth || shot->height != render::kTextHeight) {
      return false;
    }
    differences = differencesIn(*shot);
    return differences == 0;
  });
  ASSERT_TRUE(shot) << "no screenshot of the window";
  ASSERT_EQ(shot->width, render::kTextWidth);
  ASSERT_EQ(shot->height, render::kTextHeight);
  EXPECT_EQ(differences, 0);
  if (differences) render::writePng("window_mode13_actual.png", *shot);
  // A key ends the program; the picture stays until one more closes the window.
  s.keys({"space"});
  ASSERT_TRUE(s.waitFor([&](const std::string&) {
    return s.title().find("mikä tahansa näppäin sulkee") != std::string::npos;
  })) << s.title();
  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
  fs::remove_all(dir);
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
    EXPECT_TRUE(s.processes().empty()) << processList(s);
  }
}

TEST_F(WindowE2E, TheWindowKeepsTheCreditsAfterEscUntilAKey) {
  WindowSession s({"keski.PEL"});
  ASSERT_TRUE(s.waitForText(kStatusCash)) << s.screen();
  s.keys({"Escape"});
  ASSERT_TRUE(s.waitForText("Hyviä jatkoja toivoo Grillitiimi")) << s.screen();
  // The game has ended; its window has not, and it says how to close it.
  ASSERT_TRUE(s.waitFor([&](const std::string&) {
    return s.title().find("mikä tahansa näppäin sulkee") != std::string::npos;
  })) << s.title();
  EXPECT_FALSE(s.waitExit(0.5));
  EXPECT_EQ(s.processes(), std::vector<pid_t>{s.hostPid()}) << processList(s);
  EXPECT_TRUE(s.zombieChildren().empty());
  EXPECT_TRUE(s.waitForText("Hyviä jatkoja toivoo Grillitiimi", 0));

  // F12 saves the screen unscaled and says where; it does not close.
  s.keys({"F12"});
  ASSERT_TRUE(s.waitFor([&](const std::string&) {
    return s.title().find("kuva tallennettu: ") != std::string::npos;
  })) << s.title();
  const std::string title = s.title();
  const std::string file = title.substr(title.find(": ") + 2);
  EXPECT_EQ(file.rfind(s.home() + "/Pictures/ossin-grillikoju-", 0), 0u) << file;
  const auto saved = render::readPng(file);
  ASSERT_TRUE(saved) << file;
  EXPECT_EQ(saved->width, render::kTextWidth);
  EXPECT_EQ(saved->height, render::kTextHeight);
  EXPECT_FALSE(s.waitExit(0.2));

  s.keys({"space"});
  EXPECT_EQ(s.waitExit(), 0);
}

TEST_F(WindowE2E, AMalformedMessageDisconnectsTheProgramAndKeepsTheLastGoodFrame) {
  WindowSession s({GRILLI_BAD_CLIENT});
  ASSERT_TRUE(s.waitForText("VIIMEINEN HYVA KUVA")) << s.screen();
  ASSERT_TRUE(s.waitFor([&](const std::string&) {
    return s.title().find("mikä tahansa näppäin sulkee") != std::string::npos;
  })) << s.title();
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

// The speaker sounds in the host: SDL's disk driver writes what it plays.
TEST_F(WindowE2E, TheProgramsToneSoundsInTheHost) {
  char tmpl[] = "/tmp/grilli-audio-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  const std::string raw = std::string(tmpl) + "/audio.raw";
  {
    WindowSession s({GRILLI_TONE_PROGRAM},
                    {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw, "SDL_DISKAUDIODELAY=1"});
    ASSERT_TRUE(s.waitFor(
        [&](const std::string&) {
          return s.title().find("mikä tahansa näppäin sulkee") != std::string::npos;
        },
        20))
        << s.title() << s.stderrText();
    s.keys({"space"});
    EXPECT_EQ(s.waitExit(), 0);
  }
  // Signed 16-bit mono at 44100 Hz: count the half waves of 440 Hz.
  std::ifstream in(raw, std::ios::binary);
  std::vector<std::int16_t> samples;
  for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    changes += (samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0;
  }
  EXPECT_NEAR(changes, 880, 10) << samples.size() << " samples";
  fs::remove_all(tmpl);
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
  WindowSession s({}, {"SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(s.waitExit(), 3);
  const std::string err = s.stderrText();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(s.processes().empty()) << processList(s);
}

}  // namespace
}  // namespace e2e
