// The speaker's queue of tones: samples made as the device asks, the same as
// the whole waves one after another, with bounds on a tone's length and on
// the sound waiting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "console/audio/tone_queue.h"
#include "tests/support/square_wave.h"

namespace {

constexpr int kRate = 8000;
constexpr std::int16_t kAmp = 100;

TEST(ToneQueue, SamplesInAnyPiecesAreTheWholeWaves) {
  audio::ToneQueue q(kRate, kAmp);
  ASSERT_TRUE(q.push(441, 0.1));
  ASSERT_TRUE(q.push(0, 0.01));     // a pause
  ASSERT_TRUE(q.push(5000, 0.01));  // above what the rate carries: silence
  ASSERT_TRUE(q.push(1000, 0.05));
  ASSERT_TRUE(q.push(kRate / 2, 0.01));  // the highest it carries: high, low, high ...
  std::vector<std::int16_t> want;
  for (const auto& [hz, s] : std::vector<std::pair<int, long>>{
           {441, 800}, {0, 80}, {5000, 80}, {1000, 400}, {kRate / 2, 80}}) {
    const auto w = grilli::test::squareWave(hz, s, kRate, kAmp);
    want.insert(want.end(), w.begin(), w.end());
  }
  EXPECT_EQ(q.queuedSamples(), static_cast<long long>(want.size()));
  std::vector<std::int16_t> got;
  for (const std::size_t piece : {7u, 512u, 1u, 333u, 2000u}) {
    std::vector<std::int16_t> buffer(piece, 1);
    q.fill(buffer.data(), buffer.size());
    got.insert(got.end(), buffer.begin(), buffer.end());
  }
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<std::int16_t>(got.begin(), got.begin() + static_cast<long>(want.size())),
            want);
  // Silence after the end.
  for (std::size_t i = want.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
  EXPECT_EQ(q.queuedSamples(), 0);
}

TEST(ToneQueue, AToneIsAtMostTheMachinesLongest) {
  audio::ToneQueue q(kRate, kAmp);
  ASSERT_TRUE(q.push(440, 4294.967295));
  EXPECT_EQ(q.queuedSamples(), std::llround(audio::kLongestToneSeconds * kRate));
  EXPECT_NEAR(audio::kLongestToneSeconds, 3600.8, 0.1);
}

TEST(ToneQueue, TonesThatDoNotWaitForEachOtherAreDroppedBeyondAFewSeconds) {
  audio::ToneQueue q(kRate, kAmp);
  // What plays now does not count, however long: the next tone waits behind
  // it as the program's timeline has it.
  ASSERT_TRUE(q.push(440, 36));
  ASSERT_TRUE(q.push(880, 0.01));
  int taken = 0;
  for (int i = 0; i < 1000000; ++i) taken += q.push(880, 0.01) ? 1 : 0;
  const double waiting =
      static_cast<double>(q.queuedSamples()) / kRate - 36 - 0.01;  // behind the long one
  EXPECT_LE(waiting, audio::kMostQueuedSeconds + 0.02);
  EXPECT_GE(waiting, audio::kMostQueuedSeconds - 0.02);
  EXPECT_LT(taken, 1000);
  // Once the sound has played, tones are taken again.
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(q.queuedSamples()));
  q.fill(buffer.data(), buffer.size());
  EXPECT_TRUE(q.push(440, 0.01));
}

}  // namespace
