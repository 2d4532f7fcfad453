// A terminal that answers none of the start-up queries (TERM=xterm-256color
// on a bare pseudo-terminal): the program waits no longer than the time
// limit, and keeps the 256 colours and the picture in block characters; its
// late answers are no keys.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "console/terminal/sequence_joiner.h"
#include "tests/e2e/pty_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

class SilentTerminal : public testing::Test {
 protected:
  SilentTerminal() {
    fs::copy_file(GRILLI_PICTURE_DEMO, dir_ / "kuva");
    grilli::test::copyPictureFiles(GRILLI_GAME_DIR, dir_);
  }

  void start() {
    program_.emplace(e2e::PtyProgram::Options{
        {(dir_ / "kuva").string()},
        {"TERM=xterm-256color", "LC_ALL=C.UTF-8"},
        {"COLORTERM", "TMUX", "STY", "GRILLI_GRAPHICS", "KONSOLE_VERSION"}});
    ASSERT_TRUE(program_->started());
  }
  double readUntil(const std::string& text, double timeoutSeconds = 30) {
    return program_->readUntil(text, timeoutSeconds);
  }
  void key(char c) { send(std::string(1, c)); }
  // Bytes the terminal sends, as one read.
  void send(const std::string& bytes) { ASSERT_TRUE(program_->send(bytes)); }
  static void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  std::string since(std::size_t from) const { return program_->since(from); }
  void expectNormalEnd() {
    const std::optional<int> status = program_->end(10);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }

  grilli::test::TempDir scratch_{"grilli-silent"};
  const fs::path dir_ = scratch_.path();
  std::optional<e2e::PtyProgram> program_;
};

TEST_F(SilentTerminal, WaitsOnlyTheTimeLimitAndKeepsTheBlocksAndThe256Colours) {
  start();
  // The queries go out first, the device attributes last.
  const double asked = readUntil("\033[c");
  ASSERT_GE(asked, 0) << program_->output();
  const double firstScreen = readUntil("Kuvan koe");
  ASSERT_GE(firstScreen, 0) << program_->output();
  // A quarter of a second of waiting, and not much more on a loaded machine;
  // the bound is on the wait after the queries, not on starting the program.
  EXPECT_GE(firstScreen, 0.2);
  EXPECT_LT(firstScreen - asked, 2.0);
  // Brown from the cube (the rest of the screen may still be on its way).
  EXPECT_GE(readUntil("\033[38;5;130m"), 0) << program_->output();
  EXPECT_EQ(program_->output().find("\033[38;2;"), std::string::npos);

  key(' ');
  // The picture: block characters in the cube's colours, no image.
  ASSERT_GE(readUntil("\u2580"), 0) << "no block characters in:\n" << since(program_->mark());
  const std::size_t pictureStart = program_->mark();
  key(' ');
  ASSERT_GE(readUntil("Takaisin"), 0);
  const std::string picture =
      program_->output().substr(pictureStart, program_->mark() - pictureStart);
  EXPECT_EQ(picture.find("\033P"), std::string::npos) << "a sixel image";
  EXPECT_EQ(picture.find("\033_G"), std::string::npos) << "a kitty image";
  key(' ');
  expectNormalEnd();
}

// A terminal that answers after the wait, and in pieces: the answer is no
// key, whichever way it comes. Each key of the demo moves it on a screen, so
// a stray key shows as the next screen.
TEST_F(SilentTerminal, AnAnswerThatComesLateAndInPiecesIsNoKey) {
  start();
  ASSERT_GE(readUntil("Kuvan koe"), 0) << program_->output();
  send("\033[?62");
  pause(0.2);
  send(";4;22c");
  EXPECT_LT(readUntil("\u2580", 0.6), 0) << "the answer moved the demo on";
  key(' ');
  ASSERT_GE(readUntil("\u2580"), 0) << since(program_->mark());

  // A byte every 50 ms, its Esc included.
  const std::string answer = "\033_Gi=31;OK\033\\\033[6;16;8t\033[?62;4;22c";
  for (const char c : answer) {
    send(std::string(1, c));
    pause(0.05);
  }
  EXPECT_LT(readUntil("Takaisin", 0.6), 0) << "the answer moved the demo on";
  key(' ');
  ASSERT_GE(readUntil("Takaisin"), 0) << since(program_->mark());

  // A reply that never ends keeps no key from the player for long.
  send("\033_Gi=31;OK");
  pause(terminal::kAnswerWaitSeconds + 0.3);
  key(' ');
  expectNormalEnd();
}

// An answer whose Esc comes alone, well before its rest: the Esc is no key
// either (the demo would move on, as the game's menu would end at an Esc).
// Here the Esc comes within the start-up wait and the rest after it.
TEST_F(SilentTerminal, AnAnswerWhoseEscComesLongBeforeItsRestIsNoKey) {
  start();
  ASSERT_GE(readUntil("\033[c"), 0) << program_->output();
  send("\033");
  ASSERT_GE(readUntil("Kuvan koe"), 0) << program_->output();
  pause(0.3);
  send("[?62;4;22c");
  EXPECT_LT(readUntil("\u2580", 1.2), 0) << "the answer's Esc moved the demo on";
  // The player's keys are keys: the Esc too, after the answer.
  key('\033');
  ASSERT_GE(readUntil("\u2580"), 0) << since(program_->mark());
  key(' ');
  ASSERT_GE(readUntil("Takaisin"), 0) << since(program_->mark());
  key(' ');
  expectNormalEnd();
}

}  // namespace
