#include "game/sabotage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/internal/timing.h"
#include "tests/support/screen_test.h"

using namespace cp437::literals;

namespace grilli::test {
namespace {

using console::Screen;

const std::string kPressEnter = "Paina enteriä jatkaaksesi.";
const std::string kPrompt = "Miten ois? (k/e)? ";

// Clock values at which the draw after a reseed from the clock gives each
// outcome: r = 0.128 (noticed), 0.551 (not noticed), 0.878 (neither).
constexpr double kClockNoticed = 12 * 3600.0 + 1.0;
constexpr double kClockNotNoticed = 12 * 3600.0;
constexpr double kClockNeither = 12 * 3600.0 + 0.5;

// The menu reseeds from the clock before it opens the offer; so do these.
void reseedAsTheMenuDoes(Console& con) { con.reseed(con.clock()); }

struct OfferAnswered {
  ScriptedRun run;
  bool returned = false;  // the offer went back to the game
};

// The offer, opened as the menu opens it, with `answer` typed at it.
OfferAnswered answerTheOffer(ScriptedPlatform& p, GameState& state, const std::string& answer) {
  OfferAnswered answered;
  p.line(answer);
  answered.run = runScripted(p, [&](Console& con) {
    reseedAsTheMenuDoes(con);
    game::SabotageScreen(con, state);
    answered.returned = true;
  });
  return answered;
}

const Screen* findFrame(const ScriptedPlatform& p, const std::function<bool(const Screen&)>& f) {
  for (const Screen& s : p.frames) {
    if (f(s)) return &s;
  }
  return nullptr;
}

bool showsText(const Screen& s, int row, const std::string& text) {
  return s.mode == console::ScreenMode::Text && rowText(s, row) == text;
}

// Seconds a tone of `hertz` lasts, by the integer rule for the siren's
// durations: f / 5000 ticks in whole 1/22-tick units, rounded to nearest.
double sirenToneSeconds(int hertz) {
  const long units = (hertz * 22L + 2500) / 5000;
  return console::timing::toneSeconds(units);
}

struct ArrestFromTheGameDirectory : ::testing::Test {
  std::filesystem::path previous = std::filesystem::current_path();
  // The game looks the picture files up in its own directory.
  void SetUp() override { std::filesystem::current_path(GRILLI_GAME_DIR); }
  void TearDown() override { std::filesystem::current_path(previous); }
};

TEST(SabotageDraw, ThreeOutcomesSplitAtAQuarterAndThreeQuarters) {
  const std::pair<float, int> cases[] = {
      {0.0f, 1},
      {std::nextafter(0.25f, 0.0f), 1},
      {0.25f, 2},  // 1.5 goes to the even 2
      {0.5f, 2},
      {0.75f, 2},  // 2.5 goes to the even 2
      {std::nextafter(0.75f, 1.0f), 3},
      {std::nextafter(1.0f, 0.0f), 3},
  };
  for (auto [r, draw] : cases) EXPECT_EQ(game::sabotageDraw(r), draw) << r;
}

TEST(SabotageOffer, ShowsTheOfferAndAsks) {
  ScriptedPlatform p;
  GameState state = keskiState();
  const auto run = runScripted(p, [&](Console& con) { game::SabotageScreen(con, state); });
  EXPECT_TRUE(run.exhausted());
  expectGolden("sabotage_offer", snapshot(p.screen()));
}

TEST(SabotageOffer, EveryAnswerButASmallKGoesBackWithoutACharge) {
  const char* answers[] = {"K", "e", "", "kk", "ok", "\"k \""};
  for (const char* answer : answers) {
    ScriptedPlatform p;
    GameState state = keskiState();
    std::optional<Next> next;
    std::uint32_t seedBefore = 0, seedAfter = 0;
    p.line(answer);
    runScripted(p, [&](Console& con) {
      seedBefore = con.seed();
      next = game::SabotageScreen(con, state);
      seedAfter = con.seed();
    });
    ASSERT_TRUE(next) << answer;
    EXPECT_EQ(next->id, ScreenId::Status) << answer;
    EXPECT_FALSE(next->withDraw) << answer;
    EXPECT_EQ(state.cash, 500) << answer;
    EXPECT_EQ(state.sabotageOutcome, "") << answer;
    EXPECT_EQ(seedAfter, seedBefore) << answer;  // nothing drawn
  }
}

TEST(SabotageOffer, BlanksAroundTheAnswerAreNotPartOfIt) {
  ScriptedPlatform p(kClockNeither);
  GameState state = keskiState();
  EXPECT_EQ(answerTheOffer(p, state, "  k  ").run.status, 0);
  EXPECT_EQ(state.cash, 400);
}

TEST(SabotageAttempt, ADrawOfThreeEndsTheProgramOnTheOfferScreen) {
  ScriptedPlatform p(kClockNeither);
  GameState state = keskiState();
  const OfferAnswered offer = answerTheOffer(p, state, "k");
  EXPECT_FALSE(offer.returned) << "the offer returned";
  EXPECT_EQ(offer.run.status, 0);
  EXPECT_EQ(state.cash, 400);
  EXPECT_EQ(state.sabotageOutcome, "");
  EXPECT_EQ(state.phase, GamePhase::CompetitorActive);
  EXPECT_EQ(rowText(p.screen(), 10), "Sabotaasi");
  EXPECT_EQ(rowText(p.screen(), 14), "oikeassa paikassa ! Sabotaasi maksaa 100mk.");
  EXPECT_EQ(rowText(p.screen(), 16), kPrompt + "k");
  EXPECT_EQ(rowText(p.screen(), 17), "");
  EXPECT_TRUE(p.tones.empty());
}

TEST(SabotageAttempt, NotNoticedDestroysTheCompetitorEvenOnCredit) {
  ScriptedPlatform p(kClockNotNoticed);
  p.recordFrames = true;
  GameState state = game::startingState(game::kVaikea);
  state.cash = 50;
  p.line("k");
  std::optional<Next> afterOffer, afterSuccess;
  double offerEnded = 0, successEnded = 0;
  runScripted(p, [&](Console& con) {
    reseedAsTheMenuDoes(con);
    afterOffer = game::SabotageScreen(con, state);
    offerEnded = p.now();
    EXPECT_EQ(state.phase, GamePhase::CompetitorActive);  // not before the success screen
    afterSuccess = game::SabotageSuccess(con, state);
    successEnded = p.now();
  });
  ASSERT_TRUE(afterOffer && afterSuccess);
  EXPECT_EQ(afterOffer->id, ScreenId::SabotageSuccess);
  EXPECT_EQ(state.cash, -50);
  EXPECT_EQ(state.sabotageOutcome, "EIVÄT HUOMAA"_cp.view());
  // The prompt to go on stands below the answer, on the offer screen.
  const Screen* notice =
      findFrame(p, [](const Screen& s) { return showsText(s, 17, kPressEnter); });
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(rowText(*notice, 16), kPrompt + "k");
  EXPECT_EQ(rowText(*notice, 13).substr(0, 6), "Noniin");
  EXPECT_NEAR(offerEnded, 0.10 + 10, 0.02);  // Enter, then the whole pause of 10

  const Screen* success = findFrame(
      p, [](const Screen& s) { return showsText(s, 13, "Jihuu ! Tuhosit MyRonaldsin !!!!"); });
  ASSERT_NE(success, nullptr);
  expectGolden("sabotage_success", snapshot(*success));
  EXPECT_NEAR(successEnded - offerEnded, 3, 0.02);
  EXPECT_EQ(afterSuccess->id, ScreenId::Status);
  EXPECT_FALSE(afterSuccess->withDraw);
  EXPECT_EQ(state.phase, GamePhase::CompetitorDestroyed);
}

TEST_F(ArrestFromTheGameDirectory, NoticedShowsThePictureThenTheArrestAndEndsInTheCredits) {
  // The key that ends the first pause also ends the wait for a key on the
  // picture, which then stays only for the pause of 4 seconds.
  struct Case {
    const char* name;
    double keyAfterEnter;
    double sirenStartsAfterEnter;
  };
  const Case cases[] = {
      {"key during the first pause", 3, 3 + 4},
      {"key while the picture waits", 15, 15 + 4},
  };
  std::ifstream paletteFile("tuho.pal");
  std::vector<std::uint8_t> palette;
  for (int v; paletteFile >> v;) palette.push_back(static_cast<std::uint8_t>(v & 0x3F));
  ASSERT_EQ(palette.size(), 768u) << "tuho.pal in " << GRILLI_GAME_DIR;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform p(kClockNoticed);
    p.recordFrames = true;
    GameState state = game::startingState(game::kHelppo);
    p.line("k");  // Enter at 0.10
    p.keyAt(0.10 + c.keyAfterEnter, "x");
    p.keyAt(0.10 + c.sirenStartsAfterEnter + 5, "y");  // typed during the siren
    const auto run = runScripted(p, [&](Console& con) {
      reseedAsTheMenuDoes(con);
      game::runScreens(con, state, {ScreenId::Sabotage});
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(state.cash, 650);
    EXPECT_EQ(state.sabotageOutcome, "HUOMAAVAT");

    // The prompt to go on, alone on a cleared screen.
    const Screen* notice =
        findFrame(p, [](const Screen& s) { return showsText(s, 1, kPressEnter); });
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(grilli::test::screenText(*notice), kPressEnter + "\n" + std::string(24, '\n'));

    // The first picture frame already has the picture's own colours.
    const Screen* picture = findFrame(
        p, [](const Screen& s) { return s.mode == console::ScreenMode::Graphics320x200; });
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), picture->dac.begin()));

    // The siren starts after the pause on the picture and plays its 2924 tones.
    ASSERT_EQ(p.tones.size(), game::sirenFrequencies().size());
    EXPECT_NEAR(p.tones.front().start, 0.10 + c.sirenStartsAfterEnter, 0.02);

    const Screen* arrest =
        findFrame(p, [](const Screen& s) { return showsText(s, 20, "Peli on loppunut !"); });
    ASSERT_NE(arrest, nullptr);
    expectGolden("sabotage_arrest", snapshot(*arrest));
    // The key typed during the siren did not cut the last pause short.
    EXPECT_NEAR(p.now(), p.tones.back().start + 8, 0.02);
    EXPECT_EQ(rowText(p.screen(), 1).substr(0, 13), "Tehnyt     : ");
  }
}

TEST_F(ArrestFromTheGameDirectory, TheMenusDrawsDecideTheOutcomeThroughTheWholeGame) {
  // The clock at the first status screen seeds its two draws, and the
  // attempt takes the next value of the random source.
  struct Case {
    const char* name;
    double clock;
    bool arrested, destroyed, endedAtOnce;
  };
  const Case cases[] = {
      {"noticed", 12 * 3600.0, true, false, false},
      {"not noticed", 12 * 3600.0 + 3.5, false, true, false},
      {"neither", 12 * 3600.0 + 11.0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform p(c.clock);
    p.key("7", 0.5).line("k").key("x", 12);
    const auto run = runScripted(p, [](Console& con) { game::runGame(con, game::kKeski); });
    EXPECT_EQ(!p.tones.empty(), c.arrested);
    const bool atStatusB = run.exhausted() && rowText(p.screen(), 21).ends_with("Valintasi") &&
                           rowText(p.screen(), 10).rfind("Sää on: ", 0) == 0;
    EXPECT_EQ(atStatusB, c.destroyed);
    EXPECT_EQ(run.status == 0 && rowText(p.screen(), 16) == kPrompt + "k", c.endedAtOnce);
  }
}

TEST(PoliceSiren, PlaysEverySweepBackToBackAtItsOwnLength) {
  ScriptedPlatform p;
  runScripted(p, [](Console& con) { game::PoliceSiren(con); });
  // Part 1 and part 3: three cycles of 440..998 up and 1000..442 down in
  // steps of 3; part 2: twenty cycles of 440..1000 up in 40s and 1000..460
  // down in 30s.
  ASSERT_EQ(p.tones.size(), 3u * (187 + 187) + 20u * (15 + 19) + 3u * (187 + 187));
  auto at = [&](std::size_t i) { return p.tones[i].hertz; };
  EXPECT_EQ(at(0), 440);
  EXPECT_EQ(at(1), 443);
  EXPECT_EQ(at(186), 998);
  EXPECT_EQ(at(187), 1000);
  EXPECT_EQ(at(188), 997);
  EXPECT_EQ(at(373), 442);
  EXPECT_EQ(at(374), 440);  // the second cycle
  const std::size_t part2 = 3 * 374;
  const int rise[] = {440, 480, 520, 560, 600, 640, 680, 720, 760, 800, 840, 880, 920, 960, 1000};
  const int fall[] = {1000, 970, 940, 910, 880, 850, 820, 790, 760, 730,
                      700,  670, 640, 610, 580, 550, 520, 490, 460};
  for (std::size_t cycle = 0; cycle < 20; ++cycle) {
    for (std::size_t i = 0; i < std::size(rise); ++i)
      EXPECT_EQ(at(part2 + cycle * 34 + i), rise[i]);
    for (std::size_t i = 0; i < std::size(fall); ++i)
      EXPECT_EQ(at(part2 + cycle * 34 + 15 + i), fall[i]);
  }
  const std::size_t part3 = part2 + 20 * 34;
  for (std::size_t i = 0; i < 3 * 374; ++i) EXPECT_EQ(at(part3 + i), at(i));

  // Each tone lasts f / 5000 ticks in whole 1/22-tick units: 440 Hz two
  // units, 1000 Hz four; each starts where the one before ended.
  double total = 0;
  for (std::size_t i = 0; i < p.tones.size(); ++i) {
    EXPECT_NEAR(p.tones[i].seconds, sirenToneSeconds(p.tones[i].hertz), 1e-12) << i;
    EXPECT_NEAR(p.tones[i].start, total, 1e-6) << i;
    total += p.tones[i].seconds;
  }
  EXPECT_NEAR(sirenToneSeconds(440), 2 / 22.0 / 18.2, 1e-12);
  EXPECT_NEAR(sirenToneSeconds(1000), 4 / 22.0 / 18.2, 1e-12);
  // 9178 units of 1/22 tick in all, about 22.9 seconds.
  EXPECT_NEAR(total, 9178 / 22.0 / 18.2, 1e-9);
}

TEST(NoMatches, ChangesNothingAndLeavesTheKeyForTheMenu) {
  ScriptedPlatform p;
  p.recordFrames = true;
  GameState state = keskiState(kDestroyed);
  state.cash = 1234;
  state.weather = "SATEINEN";
  const GameState before = state;
  p.keyAt(4.0, "9");
  std::optional<Next> next;
  std::size_t keysLeft = 0;
  double ended = 0;
  runScripted(p, [&](Console& con) {
    next = game::NoMatchesScreen(con, state);
    keysLeft = con.keysWaiting();
    ended = p.now();
  });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, ScreenId::Status);
  EXPECT_FALSE(next->withDraw);
  EXPECT_EQ(keysLeft, 1u);
  EXPECT_NEAR(ended, 4.0, 0.02);
  EXPECT_EQ(state.cash, before.cash);
  EXPECT_EQ(state.weather, before.weather);
  EXPECT_EQ(state.phase, before.phase);
  EXPECT_EQ(state.sabotageOutcome, before.sabotageOutcome);
  ASSERT_FALSE(p.frames.empty());
  expectGolden("sabotage_no_matches", snapshot(p.frames.back()));
}

}  // namespace
}  // namespace grilli::test
