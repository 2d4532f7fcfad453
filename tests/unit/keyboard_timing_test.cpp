#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "console.h"
#include "random_source.h"
#include "run_scripted.h"
#include "timing.h"

namespace {

using console::Console;
using grilli::test::runScripted;
using grilli::test::ScriptedPlatform;

TEST(Keyboard, KeysComeInOrderWithTypeAheadAndExtendedKeys) {
  ScriptedPlatform p;
  p.keyAt(0, "a").keyAt(0, std::string("\0\x48", 2)).keyAt(0, "b");
  std::vector<std::string> got;
  runScripted(p, [&](Console& con) {
    p.advance(1);  // the program is busy while the keys arrive
    for (int i = 0; i < 200 && got.size() < 3; ++i) {
      if (auto k = con.pollKey(); !k.empty()) got.push_back(k);
    }
  });
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "a");
  EXPECT_EQ(got[1], std::string("\0\x48", 2));
  EXPECT_EQ(got[2], "b");
}

TEST(Keyboard, PollReturnsAtOnceWithNothingWaiting) {
  ScriptedPlatform p;
  runScripted(p, [&](Console& con) {
    EXPECT_EQ(con.pollKey(), "");
    EXPECT_LE(p.now(), 0.05);  // waited only a few milliseconds
  });
}

TEST(Pause, LastsItsSecondsWithoutAKey) {
  ScriptedPlatform p;
  runScripted(p, [&](Console& con) {
    con.pause(3);
    EXPECT_NEAR(p.now(), 3.0, 0.001);
  });
}

TEST(Pause, AKeyDuringThePauseEndsItAndStaysForTheNextRead) {
  ScriptedPlatform p;
  p.keyAt(1.5, "x");
  runScripted(p, [&](Console& con) {
    con.pause(10);
    EXPECT_NEAR(p.now(), 1.5, 0.001);
    EXPECT_EQ(con.pollKey(), "x");
  });
}

TEST(Pause, TypeAheadInTheBufferDoesNotEndIt) {
  ScriptedPlatform p;
  p.keyAt(0.0, "x");
  runScripted(p, [&](Console& con) {
    con.pause(1);  // the key arrives at once and ends this one
    EXPECT_LT(p.now(), 0.01);
    con.pause(2);  // the same key still waits: it must not end this pause
    EXPECT_NEAR(p.now(), 2.0, 0.001);
    EXPECT_EQ(con.pollKey(), "x");
  });
}

TEST(Pause, ZeroWaitsOnlyForAKey) {
  ScriptedPlatform p;
  p.keyAt(50, "q");
  runScripted(p, [&](Console& con) {
    con.pause(0);
    EXPECT_NEAR(p.now(), 50, 0.001);
  });
}

TEST(Tone, DurationsAreWholeUnitsOfOneTwentySecondTick) {
  EXPECT_EQ(console::timing::toneUnits(0.02f), 0);
  EXPECT_EQ(console::timing::toneUnits(0.088f), 2);
  EXPECT_EQ(console::timing::toneUnits(0.2f), 4);
  EXPECT_EQ(console::timing::toneUnits(440.0f / 5000.0f), 2);
  EXPECT_EQ(console::timing::toneUnits(1000.0f / 5000.0f), 4);
  // Round half to even: 5.5 units give 6, 16.5 units give 16.
  EXPECT_EQ(console::timing::toneUnits(0.25f), 6);
  EXPECT_EQ(console::timing::toneUnits(0.75f), 16);
}

TEST(Tone, ReturnsAtOnceAndTheNextWaitsForThePrevious) {
  ScriptedPlatform p;
  runScripted(p, [&](Console& con) {
    con.tone(440, 0.088f);
    EXPECT_EQ(p.now(), 0);  // returned while the tone sounds
    con.tone(1000, 0.2f);
    con.tone(500, 0.02f);  // plays nothing
  });
  ASSERT_EQ(p.tones.size(), 2u);
  const double unit = 1.0 / 22.0 / 18.2;
  EXPECT_EQ(p.tones[0].hertz, 440);
  EXPECT_NEAR(p.tones[0].seconds, 2 * unit, 1e-12);
  EXPECT_NEAR(p.tones[1].start, 2 * unit, 1e-6);  // after the first one ended
  EXPECT_NEAR(p.tones[1].seconds, 4 * unit, 1e-12);
}

TEST(Rounding, HalvesGoToEven) {
  const std::pair<double, long> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2},
                                           {2.4999, 2}, {-3.5, -4}, {4.0, 4}};
  for (auto [v, n] : cases) EXPECT_EQ(console::roundHalfEven(v), n) << v;
}

TEST(Random, FollowsTheSeedBitForBit) {
  console::RandomSource r;
  EXPECT_EQ(r.seed(), 327680u);
  std::uint32_t seed = 327680;
  for (int i = 0; i < 1000; ++i) {
    seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * 16598013u + 12820163u) % (1u << 24));
    const float v = r.next();
    ASSERT_EQ(r.seed(), seed);
    ASSERT_EQ(v, static_cast<float>(seed) / 16777216.0f);
    ASSERT_LT(v, 1.0f);
    ASSERT_GE(v, 0.0f);
  }
}

TEST(Random, ReseedReplacesBits8To23FromTheDouble) {
  console::RandomSource r;
  r.setSeed(0xABCDEF);
  const double x = 43200.5;  // a clock value
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint32_t mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  r.reseed(x);
  EXPECT_EQ(r.seed(), (mixed << 8) | 0xEFu);
  // Two reseeds from one clock value differ only in the low byte left by draws.
  console::RandomSource a, b;
  a.reseed(x);
  b.next();
  b.reseed(x);
  EXPECT_EQ(a.seed() & 0xFFFF00u, b.seed() & 0xFFFF00u);
  EXPECT_NE(a.seed(), b.seed());
}

TEST(Random, RunsThatNeverReseedDrawTheSameValues) {
  ScriptedPlatform p1(1000), p2(50000);
  std::vector<float> a, b;
  runScripted(p1, [&](Console& con) { for (int i = 0; i < 5; ++i) a.push_back(con.random()); });
  runScripted(p2, [&](Console& con) { for (int i = 0; i < 5; ++i) b.push_back(con.random()); });
  EXPECT_EQ(a, b);
}

TEST(Clock, SecondsSinceMidnightInTicksAndHundredths) {
  using console::timing::clockValue;
  EXPECT_EQ(clockValue(0.0), 0.0f);
  EXPECT_EQ(clockValue(3600.0), 3600.0f);
  // Inside one tick the clock stands still.
  EXPECT_EQ(clockValue(100.0), clockValue(100.0 + 0.5 / 18.2));
  EXPECT_NE(clockValue(100.0), clockValue(100.0 + 1.5 / 18.2));
  const float v = clockValue(45296.789);  // 12:34:56.789
  EXPECT_NEAR(v, 45296.75f, 0.06f);
  ScriptedPlatform p(45296.789);
  runScripted(p, [&](Console& con) { EXPECT_EQ(con.clock(), v); });
}

}  // namespace
