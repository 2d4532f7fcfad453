// The window platform against a stand-in host on the other end of a socket
// pair: frames only when something changed, keys in order, the Break and the
// Ctrl+C as a key, tones, and the hang-up when the window goes.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>

#include "console/window/channel.h"
#include "console/window/protocol.h"
#include "console/window/window_platform.h"
#include "tests/support/test_files.h"

namespace window {
namespace {

// Each test plays the host by hand in a single thread. What hostSends writes waits in the socket
// until a platform call reads it, and received picks up afterwards what the platform wrote. The
// tests therefore queue the host's messages first and then make the call that should react. The
// death tests use the same fixture, but run the fatal call in a child process, because there the
// platform ends the whole program.
class WindowPlatformTest : public ::testing::Test {
 protected:
  WindowPlatformTest() {
    auto [hostEnd, programEnd] = makeSocketPair();
    host_ = std::make_unique<Channel>(hostEnd);
    platform_ = std::make_unique<WindowPlatform>(programEnd);
  }

  // A failed ASSERT leaves only this helper, not the test that called it, and it needs a function
  // that returns void.
  void hostSends(const HostMessage& m) {
    ASSERT_EQ(host_->send(encodeHostMessage(m)), Channel::Send::Sent);
  }
  // Every message the program has sent so far.
  std::vector<ProgramMessage> received() {
    // The loop stops at the first result that is not a message, so one call drains the socket and
    // the next returns only what was sent in between.
    std::vector<ProgramMessage> out;
    std::vector<std::uint8_t> packet;
    while (host_->receive(0, maxMessageBytes(), packet) == Channel::Receive::Message) {
      auto m = decodeProgramMessage(packet);
      EXPECT_TRUE(m) << "the platform sent a malformed message";
      if (m) out.push_back(std::move(*m));
    }
    return out;
  }

  // Owns the host's end of the pair; resetting it is how a test makes the host vanish.
  std::unique_ptr<Channel> host_;
  std::unique_ptr<WindowPlatform> platform_;
  console::Screen screen_;
  std::vector<console::Key> keys_;
};

TEST_F(WindowPlatformTest, AFrameIsSentOnlyWhenTheScreenChanged) {
  platform_->present(screen_);
  platform_->present(screen_);
  auto got = received();
  ASSERT_EQ(got.size(), 1u);

  // The changes pile up on the same screen_. Graphics mode has to come before the dac and video
  // changes, since text mode sends nothing for those. Index 63999 is the last of the 320 x 200 =
  // 64000 pixels, so a comparison that stops short is caught.
  for (auto change : std::initializer_list<void (*)(console::Screen&)>{
           [](console::Screen& s) { s.at(3, 4).ch = 'x'; },
           [](console::Screen& s) { s.at(3, 4).color = 30; },
           [](console::Screen& s) { s.cursorCol = 9; },
           [](console::Screen& s) { s.cursorVisible = true; },
           [](console::Screen& s) { s.mode = console::ScreenMode::Graphics320x200; },
           [](console::Screen& s) { s.dac[700] = 5; },
           [](console::Screen& s) { s.video[63999] = 9; },
       }) {
    change(screen_);
    // The first call must send and the second must not, so exactly one message proves both.
    platform_->present(screen_);
    platform_->present(screen_);
    got = received();
    ASSERT_EQ(got.size(), 1u);
    const auto& sent = *std::get<FrameMessage>(got[0]).screen;
    EXPECT_EQ(sent.cells, screen_.cells);
    EXPECT_EQ(sent.video, screen_.video);
    EXPECT_EQ(sent.dac, screen_.dac);
    EXPECT_EQ(sent.cursorVisible, screen_.cursorVisible);
  }
}

TEST_F(WindowPlatformTest, PixelsThatTextModeDoesNotShowSendNothing) {
  platform_->present(screen_);
  ASSERT_EQ(received().size(), 1u);
  screen_.video[5] = 7;
  screen_.dac[5] = 7;
  platform_->present(screen_);
  EXPECT_TRUE(received().empty());
  // The mode change must bring along the pixel set while it was hidden, so the skipped change is
  // delayed and not lost.
  screen_.mode = console::ScreenMode::Graphics320x200;
  platform_->present(screen_);
  const auto got = received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<FrameMessage>(got[0]).screen->video[5], 7);
}

TEST_F(WindowPlatformTest, AfterAShellCommandTheSameScreenIsSentAgain) {
  platform_->present(screen_);
  ASSERT_EQ(received().size(), 1u);
  // The command drew in the window; the program's screen must come back.
  platform_->runShell("true");
  // Nothing in screen_ differs from the last frame, so this passes only if runShell makes the
  // platform forget what it sent.
  platform_->present(screen_);
  EXPECT_EQ(received().size(), 1u);
}

TEST_F(WindowPlatformTest, KeysArriveInOrderAndAWaitWithoutKeysReturnsEmpty) {
  platform_->collectKeys(0, keys_);
  EXPECT_TRUE(keys_.empty());
  platform_->collectKeys(0.02, keys_);
  EXPECT_TRUE(keys_.empty());
  for (const char* k : {"1", "\x84", "\r"}) hostSends(KeyMessage{k});
  // The two-byte key is given as a list of characters because a C string would end at its leading
  // NUL.
  hostSends(KeyMessage{{'\0', 0x48}});
  platform_->collectKeys(1, keys_);
  EXPECT_EQ(keys_, (std::vector<console::Key>{"1", "\x84", "\r", {'\0', 0x48}}));
  EXPECT_FALSE(platform_->takeBreak());
}

TEST_F(WindowPlatformTest, AKeyEndsTheWaitAtOnce) {
  hostSends(KeyMessage{"a"});
  const double start = platform_->monotonicSeconds();
  platform_->collectKeys(10, keys_);
  EXPECT_EQ(keys_, std::vector<console::Key>{"a"});
  // Loosely: far less than the ten seconds it could have waited.
  EXPECT_LT(platform_->monotonicSeconds() - start, 5);
}

TEST_F(WindowPlatformTest, CtrlBreakIsABreakAndEndsTheWait) {
  hostSends(BreakMessage{});
  hostSends(KeyMessage{"a"});
  // The Break ends this wait with the "a" behind it still undelivered; the second collectKeys
  // below gets it.
  platform_->collectKeys(5, keys_);
  EXPECT_TRUE(keys_.empty());
  EXPECT_TRUE(platform_->takeBreak());
  EXPECT_FALSE(platform_->takeBreak()) << "one Break is taken once";
  platform_->collectKeys(1, keys_);
  EXPECT_EQ(keys_, std::vector<console::Key>{"a"});
}

// The window has a Break key of its own, so Ctrl+C comes as the key with
// code 3 whatever the screen shows; the console decides when it is the Break.
TEST_F(WindowPlatformTest, CtrlCComesAsTheKeyCode3) {
  EXPECT_TRUE(platform_->hasBreakKey());
  for (const bool lineShown : {false, true}) {
    // Emptied so that the key of the first round cannot satisfy the check of the second.
    keys_.clear();
    screen_.cursorVisible = lineShown;
    platform_->present(screen_);
    hostSends(KeyMessage{"\x03"});
    platform_->collectKeys(1, keys_);
    EXPECT_EQ(keys_, std::vector<console::Key>{"\x03"}) << lineShown;
    EXPECT_FALSE(platform_->takeBreak()) << lineShown;
  }
}

TEST_F(WindowPlatformTest, TonesTheBellAndTheResumedNoticeGoToTheHost) {
  platform_->playTone(440, 0.25);
  // Both values are out of range and must be clamped: the negative frequency to 0, and 1e12
  // seconds, which is 1e18 microseconds, to the largest 32-bit number. The ordinary tone above
  // shows the unit: 0.25 s becomes 250000.
  platform_->playTone(-5, 1e12);
  platform_->bell();
  platform_->showResumed();
  const auto got = received();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(std::get<ToneMessage>(got[0]), (ToneMessage{440, 250000}));
  EXPECT_EQ(std::get<ToneMessage>(got[1]), (ToneMessage{0, 0xFFFFFFFF}));
  EXPECT_TRUE(std::holds_alternative<BellMessage>(got[2]));
  EXPECT_EQ(std::get<NoticeMessage>(got[3]), NoticeMessage{Notice::GameResumed});
}

using WindowPlatformDeathTest = WindowPlatformTest;

TEST_F(WindowPlatformDeathTest, TheWindowClosingEndsTheProgramAsAHangUp) {
  EXPECT_EXIT(
      {
        hostSends(HangUpMessage{});
        platform_->collectKeys(5, keys_);
      },
      ::testing::KilledBySignal(SIGHUP), "");
}

TEST_F(WindowPlatformDeathTest, AHostThatHasGoneIsAHangUpForEveryCall) {
  // Closed before the forks, so each of the three children starts with a peer that is already
  // gone. The writing calls must end in SIGHUP too, not in the SIGPIPE that a write to a closed
  // socket can raise.
  host_.reset();
  EXPECT_EXIT(platform_->collectKeys(5, keys_), ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EXIT(platform_->present(screen_), ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EXIT(platform_->playTone(440, 1), ::testing::KilledBySignal(SIGHUP), "");
}

TEST_F(WindowPlatformDeathTest, AMalformedMessageFromTheHostEndsTheProgramWithOneLine) {
  // The raw bytes bypass encodeHostMessage. The last argument is searched for in the child's
  // stderr, so dying by the right signal is not enough.
  EXPECT_EXIT(
      {
        host_->send(std::vector<std::uint8_t>{1, 0, 1, 0, 9, 9, 9});
        platform_->collectKeys(5, keys_);
      },
      ::testing::KilledBySignal(SIGHUP), "ikkunan viesti ei kelpaa");
}

TEST_F(WindowPlatformDeathTest, WhatWasPrintedGoesToThePrinterBeforeTheNextProgram) {
  const grilli::test::TempDir dir;
  grilli::test::writeScript(dir.path() / "lp",
                            "cat > " + grilli::test::shellQuote((dir.path() / "job").string()));
  grilli::test::writeScript(dir.path() / "next.PEL", "exit 0");
  const grilli::test::ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
  // Code 0 can only come from next.PEL, which replaces the child; if execProgram returns, the
  // child exits with 9.
  EXPECT_EXIT(
      {
        platform_->printerWrite("Kassa = 750 mk\r\n");
        platform_->execProgram((dir.path() / "next.PEL").string());
        std::exit(9);  // the exec failed
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(grilli::test::readFile(dir.path() / "job"), "Kassa = 750 mk\r\n");
}

TEST(WindowPlatform, RefusesADescriptorThatIsNoWindowConnection) {
  int fds[2];
  // A pipe end is an open descriptor but no socket, so the constructor has to check the kind and
  // not just that it is open.
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  EXPECT_THROW(WindowPlatform{fds[0]}, std::runtime_error);
}

TEST(WindowPlatform, TheDescriptorIsReadFromTheEnvironment) {
  // The whole text must be a number that is not negative: "0" counts, "7x" does not. A null value
  // stands for the variable being unset, which gives -1 like the bad texts.
  const struct {
    const char* value;
    int fd;
  } cases[] = {{"7", 7}, {"0", 0}, {"", -1}, {"x", -1}, {"7x", -1}, {"-3", -1}, {nullptr, -1}};
  for (const auto& c : cases) {
    if (c.value) {
      setenv(kFdVariable, c.value, 1);
    } else {
      unsetenv(kFdVariable);
    }
    EXPECT_EQ(windowFdFromEnvironment(), c.fd) << (c.value ? c.value : "(unset)");
  }
  unsetenv(kFdVariable);
}

}  // namespace
}  // namespace window
