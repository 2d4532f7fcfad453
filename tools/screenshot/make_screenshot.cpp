// Writes the screenshot of the AppStream metainfo: the status screen of a
// fresh game as the VGA shows it, rendered to a PNG file given as the only
// argument. The game runs on a platform of this program's own that gives it
// no keys and stops it once it polls for them on a screen that no longer
// changes (the status screen prints its prompt after the first poll); the
// clock stands still at noon, so the mood and the weather drawn are the same
// in every build.
#include <cstdio>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/platform.h"
#include "console/render/png_file.h"
#include "console/render/render.h"
#include "game/screens.h"

namespace {

// Thrown when the screen is ready: the same at two polls for keys in a row.
struct ScreenReady {};
// Thrown when the screen does not settle.
struct ScreenRestless {};

// What the player sees of two screens is the same.
bool sameView(const console::Screen& a, const console::Screen& b) {
  return a.mode == b.mode && a.cells == b.cells && a.video == b.video && a.dac == b.dac;
}

class SettledScreenPlatform : public console::Platform {
 public:
  const std::optional<console::Screen>& screen() const { return screen_; }

  void present(const console::Screen& screen) override { screen_ = screen; }
  void collectKeys(double, std::vector<console::Key>&) override {
    if (screen_ && atLastPoll_ && sameView(*screen_, *atLastPoll_)) throw ScreenReady{};
    if (++polls_ > kMaxPolls) throw ScreenRestless{};
    atLastPoll_ = screen_;
  }
  bool takeBreak() override { return false; }
  double monotonicSeconds() override { return 0; }
  double secondsSinceMidnight() override { return kNoon; }
  console::PrinterStatus printerFinish() override { return console::PrinterStatus::NotReady; }
  console::ShellStatus runShell(std::string_view) override { return console::ShellStatus::Ran; }

 private:
  static constexpr double kNoon = 12 * 3600.0;
  static constexpr int kMaxPolls = 10000;
  std::optional<console::Screen> screen_;
  std::optional<console::Screen> atLastPoll_;
  int polls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  SettledScreenPlatform platform;
  try {
    console::Console con(platform, {game::kKeski.moduleName});
    game::runGame(con, game::kKeski);
    std::fprintf(stderr, "%s: the game ended without waiting for a key\n", argv[0]);
    return 1;
  } catch (const ScreenReady&) {
  } catch (const ScreenRestless&) {
    std::fprintf(stderr, "%s: the screen kept changing while the game polled\n", argv[0]);
    return 1;
  }
  render::Frame frame;
  render::renderScreen(*platform.screen(), render::BlinkPhase{}, frame);
  if (!render::writePng(argv[1], frame)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
