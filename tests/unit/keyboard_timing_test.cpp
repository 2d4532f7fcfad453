#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/internal/random_source.h"
#include "console/internal/timing.h"
#include "tests/support/run_scripted.h"

namespace grilli::test {
namespace {

using console::Console;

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

// Keys typed while the program is busy wait in the buffer, far more than
// the PC's fifteen, but not without bound.
TEST(Keyboard, TheBufferKeepsThousandsOfKeysInOrder) {
  ScriptedPlatform p;
  for (int i = 0; i < 5000; ++i) p.keyAt(0, std::string(1, static_cast<char>('a' + i % 26)));
  std::vector<std::string> got;
  runScripted(p, [&](Console& con) {
    p.advance(1);
    for (auto k = con.pollKey(); !k.empty(); k = con.pollKey()) got.push_back(k);
  });
  ASSERT_EQ(got.size(), 4096u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], std::string(1, static_cast<char>('a' + i % 26))) << i;
  }
}

// A screen drawn right after a key is shown before the next key, also when
// the loop that draws it puts its prompt out after its first poll.
TEST(Keyboard, WhatALoopDrawsAfterAKeyIsShownWithoutTheNextKey) {
  struct Watching : ScriptedPlatform {
    double promptShownAt = -1;
    void present(const console::Screen& s) override {
      ScriptedPlatform::present(s);
      if (promptShownAt < 0 && s.at(5, 1).ch == '?') promptShownAt = now();
    }
  } p;
  p.keyAt(1, "a").keyAt(10, "b");
  runScripted(p, [&](Console& con) {
    while (con.pollKey().empty()) {
    }
    while (con.pollKey().empty()) {
      con.locate(5, 1);
      con.printText("?", false);
    }
  });
  EXPECT_GE(p.promptShownAt, 1.0);
  EXPECT_LT(p.promptShownAt, 1.1);
}

TEST(Keyboard, PollReturnsAtOnceWithNothingWaiting) {
  ScriptedPlatform p;
  runScripted(p, [&](Console& con) {
    EXPECT_EQ(con.pollKey(), "");
    EXPECT_LE(p.now(), 0.05);  // waited only a few milliseconds
  });
}

// How often a key loop wakes while no key comes for 20 virtual seconds, by
// what its pass does besides polling, and whether the key at 20 s still
// arrives the moment it is pressed.
TEST(Keyboard, AKeyLoopSleepsAsLongAsNothingItWatchesCanChange) {
  struct Case {
    const char* pass;
    std::function<void(Console&, int)> body;
    std::size_t minWakeUps, maxWakeUps;
  };
  const Case cases[] = {
      {"polls only", [](Console&, int) {}, 1, 3},
      {"draws the same prompt",
       [](Console& con, int) {
         con.locate(22, 1);
         con.setColor(7);
         con.printText("Valintasi", false);
       },
       1, 3},
      // The clock moves 18.2 times a second: the loop wakes at each tick.
      {"reads the clock", [](Console& con, int) { con.clock(); }, 360, 370},
      {"draws what changes", [](Console& con, int n) { con.printNumber(static_cast<float>(n)); },
       900, 1001},
      {"draws random numbers", [](Console& con, int) { con.random(); }, 900, 1001},
  };
  for (const Case& c : cases) {
    ScriptedPlatform p;
    p.keyAt(20, "k");
    console::Text got;
    runScripted(p, [&](Console& con) {
      for (int n = 0; got.empty(); ++n) {
        got = con.pollKey();
        c.body(con, n);
      }
    });
    EXPECT_EQ(got, "k") << c.pass;
    EXPECT_NEAR(p.now(), 20, 1e-9) << c.pass;
    EXPECT_GE(p.wakeUps, c.minWakeUps) << c.pass;
    EXPECT_LE(p.wakeUps, c.maxWakeUps) << c.pass;
  }
}

// A loop that waits for the clock sees each tick when it comes, not later.
TEST(Keyboard, AClockLoopSeesTheTickAtOnce) {
  ScriptedPlatform p(1000.0);
  runScripted(p, [&](Console& con) {
    const float start = con.clock();
    while (con.pollKey().empty() && con.clock() < start + 1) {
    }
    const double tickOfOneSecond = std::ceil((1000.0 + 1) * 18.2) / 18.2 - 1000.0;
    EXPECT_NEAR(p.now(), tickOfOneSecond, 1e-5);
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

// A wait of the platform's may end before its time without a key (a
// signal, a new size of the terminal): the pause goes on to its end.
TEST(Pause, AWaitThatEndsEarlyWithoutAKeyDoesNotEndIt) {
  struct WakingEarly : ScriptedPlatform {
    void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override {
      if (maxSeconds > 0.5) {
        ++wakeUps;
        advance(0.5);
        return;
      }
      ScriptedPlatform::collectKeys(maxSeconds, keys);
    }
  } p;
  runScripted(p, [&](Console& con) {
    con.pause(3);
    EXPECT_NEAR(p.now(), 3.0, 0.001);
  });
  EXPECT_GE(p.wakeUps, 6u);
}

TEST(Pause, ZeroWaitsOnlyForAKey) {
  ScriptedPlatform p;
  p.keyAt(50, "q");
  runScripted(p, [&](Console& con) {
    con.pause(0);
    EXPECT_NEAR(p.now(), 50, 0.001);
  });
}

// A pause, a wait for a tone and a line input each sleep in one wait to
// their end or to the key that ends them.
TEST(Pause, WaitsWakeOnlyAtTheirEnd) {
  const std::pair<const char*, std::function<void(Console&)>> cases[] = {
      {"pause of 30", [](Console& con) { con.pause(30); }},
      {"pause for a key", [](Console& con) { con.pause(0); }},
      {"tone after a long tone",
       [](Console& con) {
         con.tone(440, 18.2f * 30);
         con.tone(440, 1);
       }},
      {"line input", [](Console& con) { con.inputText("?"); }},
  };
  for (const auto& [what, body] : cases) {
    ScriptedPlatform p;
    p.keyAt(40, "\r");
    runScripted(p, body);
    EXPECT_EQ(p.wakeUps, 1u) << what;
  }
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

// Every wait oversleeps by a fifth of a tone, as a busy machine's sleep may:
// a run of tones still keeps its own timeline, each starting where the one
// before it ends, so the run as a whole is late by one oversleep, not by one
// per tone. A tone after a silence starts when it is asked for.
TEST(Tone, ARunOfTonesDoesNotDriftWhenWaitsOversleep) {
  ScriptedPlatform p;
  const double unit = 1.0 / 22.0 / 18.2;
  const double length = 4 * unit;  // 0.2 ticks
  p.oversleepSeconds = length / 5;
  double afterSilence = 0;
  runScripted(p, [&](Console& con) {
    for (int i = 0; i < 51; ++i) con.tone(1000, 0.2f);
    con.pause(1);
    afterSilence = p.now();
    con.tone(440, 0.2f);
    con.tone(440, 0.2f);
  });
  ASSERT_EQ(p.tones.size(), 53u);
  // The 51st tone waited for the 50 before it, plus the one oversleep of its
  // own wait.
  EXPECT_NEAR(p.tones[50].start, 50 * length + p.oversleepSeconds, 1e-9);
  // After the silence the first tone starts at once, and the next one where it ends.
  EXPECT_EQ(p.tones[51].start, afterSilence);
  EXPECT_NEAR(p.tones[52].start, afterSilence + length + p.oversleepSeconds, 1e-9);
}

TEST(Rounding, HalvesGoToEven) {
  const std::pair<double, long> cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {0.5, 0},
                                           {1.5, 2}, {2.4999, 2}, {-3.5, -4}, {4.0, 4}};
  for (auto [v, n] : cases) EXPECT_EQ(console::roundHalfEven(v), n) << v;
}

// Known seeds: worked out by hand from seed = (seed * FD43FDh + C39EC3h) mod
// 2^24, starting at 50000h (the first: 5 * FD43FDh ends in F1h, so the product
// is F10000h mod 2^24, plus C39EC3h gives B49EC3h).
TEST(Random, DrawsTheKnownSeedsFromTheStartSeed) {
  console::RandomSource r;
  EXPECT_EQ(r.seed(), 0x50000u);
  const std::uint32_t seeds[] = {0xB49EC3, 0x888E7A, 0x945B55, 0x4A20C4, 0x4D4C77};
  for (std::uint32_t seed : seeds) {
    const float v = r.next();
    EXPECT_EQ(r.seed(), seed);
    EXPECT_EQ(v, static_cast<float>(seed) / 16777216.0f);  // exact: 24 bits fit a float
  }
  for (int i = 5; i < 1000; ++i) {
    const float v = r.next();
    ASSERT_LT(v, 1.0f);
    ASSERT_GE(v, 0.0f);
  }
  EXPECT_EQ(r.seed(), 0x77C5A8u);  // the thousandth
}

// 43200.5 is the double 40E51810_00000000h: bits 48-63 are 40E5h, bits 32-47
// 1810h, and their XOR 58F5h becomes bits 8 to 23 of the seed.
TEST(Random, ReseedReplacesBits8To23FromTheDouble) {
  console::RandomSource r;
  r.setSeed(0xABCDEF);
  r.reseed(43200.5);
  EXPECT_EQ(r.seed(), 0x58F5EFu);
  // Two reseeds from one clock value differ only in the low byte left by draws.
  console::RandomSource a, b;
  a.reseed(43200.5);
  b.next();
  b.reseed(43200.5);
  EXPECT_EQ(a.seed(), 0x58F500u);
  EXPECT_EQ(b.seed(), 0x58F5C3u);
}

TEST(Random, RunsThatNeverReseedDrawTheSameValues) {
  ScriptedPlatform p1(1000), p2(50000);
  std::vector<float> a, b;
  runScripted(p1, [&](Console& con) {
    for (int i = 0; i < 5; ++i) a.push_back(con.random());
  });
  runScripted(p2, [&](Console& con) {
    for (int i = 0; i < 5; ++i) b.push_back(con.random());
  });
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
}  // namespace grilli::test
