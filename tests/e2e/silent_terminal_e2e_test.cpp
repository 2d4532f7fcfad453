// A terminal that answers none of the start-up queries (TERM=xterm-256color
// on a bare pseudo-terminal): the program waits no longer than the time
// limit, and keeps the 256 colours and the picture in block characters; its
// late answers are no keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "console/terminal/sequence_joiner.h"
#include "tests/support/test_files.h"
#include "tests/support/tool_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SilentTerminal : public testing::Test {
 protected:
  SilentTerminal() {
    fs::copy_file(GRILLI_PICTURE_DEMO, dir_ / "kuva");
    grilli::test::copyPictureFiles(GRILLI_GAME_DIR, dir_);
  }
  ~SilentTerminal() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    fs::remove_all(dir_);
  }

  void start() {
    winsize size{25, 80, 0, 0};  // no pixel size either
    int slave = -1;
    ASSERT_EQ(openpty(&master_, &slave, nullptr, nullptr, &size), 0);
    const std::string terminal = ttyname(slave);
    sys::ProcessStart launch = grilli::test::toolStart({(dir_ / "kuva").string()});
    launch.env = sys::environmentWith({"TERM=xterm-256color", "LC_ALL=C.UTF-8"});
    for (const char* name : {"COLORTERM", "TMUX", "STY", "GRILLI_GRAPHICS", "KONSOLE_VERSION"}) {
      const std::string entry = std::string(name) + "=";
      std::erase_if(launch.env, [&](const std::string& e) { return e.rfind(entry, 0) == 0; });
    }
    launch.terminal = terminal;
    launch.closeOthers = true;  // the program holds only its own end, opened by name
    const sys::StartedProcess child = sys::startProcess(launch);
    close(slave);
    ASSERT_GT(child.pid, 0) << child.error;
    child_ = child.pid;
    started_ = Clock::now();
  }

  // Reads what the program writes until `text` has come; the seconds it took
  // from the start, or -1.
  double readUntil(const std::string& text, double timeoutSeconds = 30) {
    const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (output_.find(text, mark_) == std::string::npos) {
      if (Clock::now() > end) return -1;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return -1;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return std::chrono::duration<double>(Clock::now() - started_).count();
  }
  void key(char c) { send(std::string(1, c)); }
  // Bytes the terminal sends, as one read.
  void send(const std::string& bytes) {
    mark_ = output_.size();
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  static void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  std::string since(std::size_t from) const { return output_.substr(from); }

  grilli::test::TempDir scratch_{"grilli-silent"};
  const fs::path dir_ = scratch_.path();
  pid_t child_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  std::string output_;
  std::size_t mark_ = 0;
};

TEST_F(SilentTerminal, WaitsOnlyTheTimeLimitAndKeepsTheBlocksAndThe256Colours) {
  start();
  // The queries go out first, the device attributes last.
  const double asked = readUntil("\033[c");
  ASSERT_GE(asked, 0) << output_;
  const double firstScreen = readUntil("Kuvan koe");
  ASSERT_GE(firstScreen, 0) << output_;
  // A quarter of a second of waiting, and not much more on a loaded machine;
  // the bound is on the wait after the queries, not on starting the program.
  EXPECT_GE(firstScreen, 0.2);
  EXPECT_LT(firstScreen - asked, 2.0);
  // Brown from the cube (the rest of the screen may still be on its way).
  EXPECT_GE(readUntil("\033[38;5;130m"), 0) << output_;
  EXPECT_EQ(output_.find("\033[38;2;"), std::string::npos);

  key(' ');
  // The picture: block characters in the cube's colours, no image.
  ASSERT_GE(readUntil("\u2580"), 0) << "no block characters in:\n" << since(mark_);
  const std::size_t pictureStart = mark_;
  key(' ');
  ASSERT_GE(readUntil("Takaisin"), 0);
  const std::string picture = output_.substr(pictureStart, mark_ - pictureStart);
  EXPECT_EQ(picture.find("\033P"), std::string::npos) << "a sixel image";
  EXPECT_EQ(picture.find("\033_G"), std::string::npos) << "a kitty image";
  key(' ');
  int status = 0;
  ASSERT_EQ(waitpid(child_, &status, 0), child_);
  child_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A terminal that answers after the wait, and in pieces: the answer is no
// key, whichever way it comes. Each key of the demo moves it on a screen, so
// a stray key shows as the next screen.
TEST_F(SilentTerminal, AnAnswerThatComesLateAndInPiecesIsNoKey) {
  start();
  ASSERT_GE(readUntil("Kuvan koe"), 0) << output_;
  send("\033[?62");
  pause(0.2);
  send(";4;22c");
  EXPECT_LT(readUntil("\u2580", 0.6), 0) << "the answer moved the demo on";
  key(' ');
  ASSERT_GE(readUntil("\u2580"), 0) << since(mark_);

  // A byte every 50 ms, its Esc included.
  const std::string answer = "\033_Gi=31;OK\033\\\033[6;16;8t\033[?62;4;22c";
  for (const char c : answer) {
    send(std::string(1, c));
    pause(0.05);
  }
  EXPECT_LT(readUntil("Takaisin", 0.6), 0) << "the answer moved the demo on";
  key(' ');
  ASSERT_GE(readUntil("Takaisin"), 0) << since(mark_);

  // A reply that never ends keeps no key from the player for long.
  send("\033_Gi=31;OK");
  pause(terminal::kAnswerWaitSeconds + 0.3);
  key(' ');
  int status = 0;
  ASSERT_EQ(waitpid(child_, &status, 0), child_);
  child_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
