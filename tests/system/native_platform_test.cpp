// The one wait of every native front end, on a front end whose keys come
// down a pipe: keys end it, SIGINT ends it as a Break, the front end's own
// look comes when it asked, and a display that has gone or a wait that
// cannot be made ends the program as a hang-up instead of returning into a
// loop that would spin.
#include "console/system/native_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "console/system/clock.h"

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// Each byte down the pipe is a key; byte 3 is the front end's Break key.
class PipePlatform final : public sys::NativePlatform {
 public:
  PipePlatform() {
    if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~PipePlatform() override {
    for (const int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  PipePlatform(const PipePlatform&) = delete;
  PipePlatform& operator=(const PipePlatform&) = delete;

  void present(const console::Screen&) override {}
  void type(const std::string& bytes) const {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeKeyboard() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  // A key the front end holds back until the time of its own look.
  void holdBack(std::string key, double atSeconds) {
    heldKey_ = std::move(key);
    lookAt_ = atSeconds;
  }
  int takes() const { return takes_; }

 private:
  int keyDescriptor() const override { return fds_[0]; }
  void takeArrivedKeys(std::vector<console::Key>& keys) override {
    ++takes_;
    char c = 0;
    while (read(fds_[0], &c, 1) == 1) {
      if (c == '\x03') {
        services().noteBreak();
      } else {
        keys.emplace_back(1, c);
      }
    }
    if (lookAt_ && sys::monotonicSeconds() >= *lookAt_) {
      keys.push_back(heldKey_);
      lookAt_.reset();
    }
  }
  std::optional<double> nextLook() const override { return lookAt_; }

  int fds_[2] = {-1, -1};
  std::string heldKey_;
  std::optional<double> lookAt_;
  int takes_ = 0;
};

TEST(NativePlatform, KeysThatHaveComeEndTheWaitInTheirOrder) {
  PipePlatform platform;
  platform.type("ab");
  std::vector<console::Key> keys;
  platform.collectKeys(kForever, keys);
  EXPECT_EQ(keys, (std::vector<console::Key>{"a", "b"}));
  // Nothing more: a wait with a limit returns empty when it is over.
  keys.clear();
  platform.collectKeys(0.05, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(platform.takeBreak());
}

TEST(NativePlatform, ABreakKeyOrSigintEndsAnEndlessWait) {
  PipePlatform platform;
  std::vector<console::Key> keys;
  platform.type("\x03");
  platform.collectKeys(kForever, keys);
  EXPECT_TRUE(platform.takeBreak());
  // SIGINT while the wait sleeps: the guard's wake pipe ends the poll.
  std::thread interrupt([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(getpid(), SIGINT);
  });
  platform.collectKeys(kForever, keys);
  interrupt.join();
  EXPECT_TRUE(platform.takeBreak());
  EXPECT_TRUE(keys.empty());
}

TEST(NativePlatform, TheFrontEndsOwnLookComesWhenItAskedWithNothingOnItsDescriptor) {
  PipePlatform platform;
  const double start = sys::monotonicSeconds();
  platform.holdBack("x", start + 0.05);
  std::vector<console::Key> keys;
  platform.collectKeys(kForever, keys);
  EXPECT_EQ(keys, (std::vector<console::Key>{"x"}));
  EXPECT_GE(sys::monotonicSeconds() - start, 0.05);
  // One look when the time came, none before it.
  EXPECT_EQ(platform.takes(), 1);
}

// Waits without a limit on a front end whose keyboard has gone, or with
// poll refused (it takes no more descriptors than the process may open).
void waitWithoutKeyboard() {
  PipePlatform platform;
  platform.closeKeyboard();
  std::vector<console::Key> keys;
  platform.collectKeys(kForever, keys);
}
void waitWithPollRefused() {
  PipePlatform platform;
  std::vector<console::Key> keys;
  // A wait that can be made first: the sanitizers look at each call's type
  // once, which they cannot do once no descriptor can be opened.
  platform.collectKeys(0, keys);
  const rlimit one{1, 1};
  setrlimit(RLIMIT_NOFILE, &one);
  platform.collectKeys(kForever, keys);
}

TEST(NativePlatformDeathTest, AGoneDisplayOrAWaitThatCannotBeMadeEndsTheProgramAsAHangUp) {
  EXPECT_EXIT((waitWithoutKeyboard(), std::exit(0)), testing::KilledBySignal(SIGHUP), "");
  EXPECT_EXIT((waitWithPollRefused(), std::exit(0)), testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
