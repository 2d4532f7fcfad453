// The host's speaker: the tones the programs send play one after another in
// full, and the audio device is held only while there is sound and a moment
// after. SDL's disk driver stands in for the sound card and keeps every
// sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/window/host/tone_player.h"
#include "tests/support/test_files.h"

namespace window {
namespace {

using grilli::test::readFile;
using grilli::test::ScopedEnv;
using grilli::test::TempDir;

class TonePlayerTest : public testing::Test {
 protected:
  std::vector<std::int16_t> samples() const {
    const std::string raw = readFile(file_);
    std::vector<std::int16_t> s(raw.size() / 2);
    std::memcpy(s.data(), raw.data(), s.size() * 2);
    return s;
  }

  TempDir dir_;
  const std::string file_ = (dir_.path() / "sound.raw").string();
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv out_{"SDL_DISKAUDIOFILE", file_};
};

TEST_F(TonePlayerTest, NoToneHoldsNoDevice) {
  TonePlayer player;
  EXPECT_EQ(player.closeWhenIdle(), std::nullopt);
  player.drain(std::chrono::milliseconds(100));
  EXPECT_EQ(readFile(file_), "");
}

TEST_F(TonePlayerTest, TonesPlayInFullOneAfterAnother) {
  {
    TonePlayer player;
    player.play(ToneMessage{441, 100000});  // 0.1 s: 4410 samples
    player.play(ToneMessage{882, 50000});   // then 0.05 s: 2205 samples
    player.drain(std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last buffer
  }
  const std::vector<std::int16_t> s = samples();
  const auto first = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
  const auto last = std::find_if(s.rbegin(), s.rend(), [](std::int16_t v) { return v != 0; });
  ASSERT_NE(first, s.end()) << "no sound";
  const auto begin = first - s.begin();
  const auto end = static_cast<long>(s.size()) - (last - s.rbegin());
  EXPECT_EQ(end - begin, 4410 + 2205);
  EXPECT_TRUE(std::none_of(s.begin() + begin, s.begin() + end, [](std::int16_t v) {
    return v == 0;
  })) << "a gap between the tones";
}

TEST_F(TonePlayerTest, TheDeviceGoesAMomentAfterTheSound) {
  TonePlayer player;
  const auto start = TonePlayer::Clock::now();
  player.play(ToneMessage{440, 200000});
  const auto closeAt = player.closeWhenIdle();
  ASSERT_TRUE(closeAt.has_value()) << "the device went while its sound played";
  EXPECT_GE(*closeAt, start + std::chrono::milliseconds(200));
  // Asked again when it said, the device has gone.
  std::this_thread::sleep_until(*closeAt);
  EXPECT_EQ(player.closeWhenIdle(), std::nullopt);
  // A new tone takes a device again.
  player.play(ToneMessage{440, 10000});
  EXPECT_TRUE(player.closeWhenIdle().has_value());
}

}  // namespace
}  // namespace window
