#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/internal/random_source.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

// Clock values (seconds since midnight) whose two draws on a fresh machine
// give the mood and weather values named beside them, worked out by hand
// from the clock, reseed and random rules.
constexpr double kClockMood0Weather0 = 28814.0;
constexpr double kClockMood0Weather5 = 28800.0;
constexpr double kClockMood1Weather0 = 28801.5;
constexpr double kClockMood2Weather1 = 28813.0;
constexpr double kClockMood3Weather2 = 28824.5;
constexpr double kClockMood4Weather3 = 28848.5;
constexpr double kClockMood4Weather4 = 28808.5;
constexpr double kClockMood5Weather5 = 28825.0;

// One status screen on its own; the script's keys are all it gets.
std::optional<Next> statusScreen(ScriptedPlatform& p, GameState& state, bool withDraw) {
  std::optional<Next> next;
  runScripted(p, [&](Console& con) { next = game::StatusScreen(con, state, withDraw); });
  return next;
}

// A panel line of the left half followed by the menu line at column 45.
std::string withMenu(const std::string& left, const std::string& menu) {
  std::size_t columns = 0;
  for (unsigned char ch : left) columns += (ch & 0xC0) != 0x80;
  return left + std::string(44 - columns, ' ') + menu;
}

TEST(StatusScreen, FirstScreenOfEachBuildMatchesItsGolden) {
  const std::pair<game::GameBuild, const char*> builds[] = {
      {game::kHelppo, "status_first_helppo"},
      {game::kKeski, "status_first_keski"},
      {game::kVaikea, "status_first_vaikea"},
  };
  for (const auto& [build, golden] : builds) {
    ScriptedPlatform p(kClockMood2Weather1);
    const auto run =
        runScripted(p, [&b = build](Console& con) { game::runGame(con, b); }, {build.moduleName});
    EXPECT_TRUE(run.exhausted()) << golden;
    expectGolden(golden, snapshot(p.screen()));
  }
}

TEST(StatusScreen, FirstScreenShowsTheStartValues) {
  ScriptedPlatform p(kClockMood2Weather1);
  runScripted(p, [&](Console& con) { game::runGame(con, game::kHelppo); });
  // Each figure has its sign position and a closing blank, so a positive one
  // stands two blanks after the equals sign.
  const std::vector<std::string> rows = {
      withMenu("MyRonaldsilla menee: KESKIVERROSTI", "1. Vaihdat nakkien hintaa"),
      withMenu("Sää on: SELVÄ", "2. Ostat nakkeja"),
      withMenu("Rahnulia kädessä =  750 ", "3. Ostat Ökä - Colaa"),
      withMenu("Rahnulia pankissa =  0 ", "4. Ostat maustepakkauksia"),
      withMenu("Nakin hinta =  6 ", "5. Ostat Ossin snakari-serviettejä"),
      withMenu("", "6. Osta jäitä"),
      withMenu("TAVARAA:", "7. Sabotaasi"),
      withMenu("", "8. Mene pankkiin"),
      withMenu("Nakkeja jäljellä =  10 ", "9. Odota asiakkaita"),
      "Jäitä =  10",
      "Maustepakkauksia =  10",
      withMenu("Serviettejä =  10 ", "Valintasi"),
      "Ökä - cola =  10",
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rowText(p.screen(), static_cast<int>(10 + i)), rows[i]) << "row " << 10 + i;
  }
  EXPECT_EQ(rowText(p.screen(), 9), "");
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(rowText(p.screen(), row), "") << row;
}

struct DrawCase {
  double clock;
  std::string mood;
  std::string weather;
};

TEST(StatusScreen, DrawsArePinnedByTheClockAndZeroKeepsTheOldText) {
  const DrawCase cases[] = {
      {kClockMood0Weather0, "", ""},
      {kClockMood0Weather5, "", "USKOMATON..."},
      {kClockMood1Weather0, "KIVASTI", ""},
      {kClockMood2Weather1, "KESKIVERROSTI", "SELVÄ"},
      {kClockMood3Weather2, "LOISTAVSTI", "SATEINEN"},
      {kClockMood4Weather3, "AIKA HUONOSTI", "AURINKOINEN"},
      {kClockMood4Weather4, "AIKA HUONOSTI", "MYRSKYINEN"},
      {kClockMood5Weather5, "IHAN KÄDELLEEN", "USKOMATON..."},
  };
  for (const DrawCase& c : cases) {
    // The first screen of a game: a draw of 0 leaves the empty text.
    ScriptedPlatform first(c.clock);
    runScripted(first, [&](Console& con) { game::runGame(con, game::kKeski); });
    EXPECT_EQ(rowText(first.screen(), 10),
              withMenu("MyRonaldsilla menee: " + c.mood, "1. Vaihdat nakkien hintaa"))
        << c.clock;
    EXPECT_EQ(rowText(first.screen(), 11), withMenu("Sää on: " + c.weather, "2. Ostat nakkeja"))
        << c.clock;

    // A later screen keeps the earlier texts wherever it draws 0.
    GameState state = keskiState();
    state.competitorMood = cp437::fromUtf8("IHAN KÄDELLEEN");
    state.weather = "SATEINEN";
    ScriptedPlatform later(c.clock);
    statusScreen(later, state, true);
    EXPECT_EQ(state.competitorMood, cp437::fromUtf8(c.mood.empty() ? "IHAN KÄDELLEEN" : c.mood));
    EXPECT_EQ(state.weather, cp437::fromUtf8(c.weather.empty() ? "SATEINEN" : c.weather));
  }
}

// What the player sees after each menu key, in each phase: a text of the
// screen the key leads to, at its row.
struct Reached {
  int row;
  const char* text;
};
struct DispatchCase {
  console::Key key;
  Reached active;
  Reached destroyed;
};

TEST(StatusScreen, MenuKeysLeadToTheirScreensInBothPhases) {
  const DispatchCase cases[] = {
      {"1", {10, "Nakkien hinta"}, {10, "Nakkien hinta"}},
      {"2", {10, "Osta nakkeja tehtaalta"}, {10, "Osta nakkeja tehtaalta"}},
      {"3", {10, "Osta Ökä - colaa"}, {10, "Osta Ökä - colaa"}},
      {"4", {10, "Tilaa maustepakkauksia"}, {10, "Tilaa maustepakkauksia"}},
      {"5", {10, "Ostat Ossin Grillikoju"}, {10, "Ostat Ossin Grillikoju"}},
      {"6", {10, "Osta jäitä"}, {10, "Osta jäitä"}},
      {"7", {13, "Noniin, nyt ollaan itse asiassa"}, {13, "Haluaisit luultavasti"}},
      {"8", {13, "Haluatko maksaa velkasi? (k/e)?"}, {15, "Kuinka paljon otat velkaa??"}},
      {"9", {1, "NAKKIEN MYYNIN VALVONTA"}, {1, "NAKKIEN MYYNIN VALVONTA"}},
      {esc(), {1, "Tehnyt     : "}, {1, "Tehnyt     : "}},
  };
  for (const DispatchCase& c : cases) {
    for (GamePhase phase : {GamePhase::CompetitorActive, GamePhase::CompetitorDestroyed}) {
      GameState state = keskiState(phase);
      ScriptedPlatform p;
      p.idleLimit = 1;
      p.key(c.key);
      runScripted(p, [&](Console& con) { game::runScreens(con, state, game::toStatus()); });
      const Reached& want = phase == GamePhase::CompetitorActive ? c.active : c.destroyed;
      EXPECT_NE(rowText(p.screen(), want.row).find(want.text), std::string::npos)
          << "key " << c.key << ", "
          << (phase == GamePhase::CompetitorActive ? "active" : "destroyed") << ":\n"
          << grilli::test::screenText(p.screen());
    }
  }
}

TEST(StatusScreen, OtherKeysAreIgnoredAndTheLoopGoesOn) {
  GameState state = keskiState();
  ScriptedPlatform p;
  p.idleLimit = 1;
  // Letters, Enter, 0, a function key, the keypad's extended 9 (PgUp), a
  // two-character text that starts with a digit, and a second Esc-like byte.
  for (const console::Key& k : std::vector<console::Key>{
           "a", "K", "\r", "0", " ", std::string("\0\x3b", 2), std::string("\0\x49", 2),
           std::string("\0"
                       "9",
                       2),
           "\x84"}) {
    p.key(k);
  }
  p.key("8");
  const auto next = statusScreen(p, state, false);
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->id, ScreenId::Bank);
  EXPECT_EQ(p.pendingEvents(), 0u);
}

TEST(StatusScreen, AKeyTypedAheadIsTakenAtTheFirstPass) {
  // Typed while the day's report waited: the report takes the first key and
  // the status screen after it finds the second one already waiting.
  GameState state = keskiState();
  state.weather = "SATEINEN";
  state.competitorMood = "KIVASTI";
  ScriptedPlatform p(kClockMood2Weather1);
  p.keyAt(2.0, " ");
  p.keyAt(2.0, "8");
  const auto run = runScripted(p, [&](Console& con) {
    game::Next next = game::DaySimulation(con, state);
    EXPECT_EQ(next.id, ScreenId::Status);
    EXPECT_TRUE(next.withDraw);
    const double before = p.now();
    next = game::StatusScreen(con, state, next.withDraw);
    EXPECT_EQ(next.id, ScreenId::Bank);
    // Not one poll waited: the key was there at the first pass.
    EXPECT_EQ(p.now(), before);
    EXPECT_EQ(rowText(con.screen(), 21).substr(rowText(con.screen(), 21).size() - 9), "Valintasi");
  });
  EXPECT_EQ(run.status, 0);
}

TEST(StatusScreen, WaitingChangesNothingOnTheScreen) {
  GameState state = keskiState();
  ScriptedPlatform p(kClockMood3Weather2);
  p.recordFrames = true;
  p.idleLimit = 5;
  const auto next = statusScreen(p, state, true);
  EXPECT_FALSE(next.has_value());
  // The loop polled, drew the same prompt again, and then slept until the
  // end of the script instead of waking on and on.
  EXPECT_GE(p.presents, 2u);
  EXPECT_LE(p.wakeUps, 4u);
  EXPECT_GT(p.now(), 5.0);
  // The first poll comes before the first "Valintasi"; after that the
  // screen never changes.
  ASSERT_EQ(p.frames.size(), 2u);
  EXPECT_EQ(rowText(p.frames[0], 21), "Serviettejä =  10");
  EXPECT_EQ(p.screen().cursorRow, 22);
  EXPECT_EQ(p.screen().cursorCol, 1);
  EXPECT_EQ(state.competitorMood, "LOISTAVSTI");
  EXPECT_EQ(state.weather, "SATEINEN");
}

TEST(StatusScreen, CompetitorDestroyedDropsTheCompetitorLineAndNeverDraws) {
  GameState state = game::startingState(game::kHelppo);
  state.phase = GamePhase::CompetitorDestroyed;
  state.competitorMood = "KIVASTI";
  state.weather = "MYRSKYINEN";
  state.cash = 321.5f;
  state.bank = -200;
  state.hotDogPrice = 8.5f;
  state.hotDogs = -13;
  ScriptedPlatform p(kClockMood5Weather5);
  p.key("9", 1.0);
  std::uint32_t seedAfter = 0;
  runScripted(p, [&](Console& con) {
    game::StatusScreen(con, state, true);  // asked to draw, all the same
    seedAfter = con.seed();
  });
  EXPECT_EQ(seedAfter, console::RandomSource::kStartSeed);  // neither reseeded nor drawn
  EXPECT_EQ(state.competitorMood, "KIVASTI");
  EXPECT_EQ(state.weather, "MYRSKYINEN");
  expectGolden("status_competitor_destroyed", snapshot(p.screen()));  // as it stood when "9" came
  EXPECT_EQ(rowText(p.screen(), 10), withMenu("Sää on: MYRSKYINEN", "1. Vaihdat nakkien hintaa"));
  EXPECT_EQ(rowText(p.screen(), 21), withMenu("Ökä - cola =  10 ", "Valintasi"));
  EXPECT_EQ(rowText(p.screen(), 22), "");
}

TEST(StatusScreen, NegativeAndVeryLargeFiguresKeepToTheirRows) {
  GameState state = game::startingState(game::kVaikea);
  state.competitorMood = cp437::fromUtf8("IHAN KÄDELLEEN");
  state.weather = "USKOMATON...";
  state.cash = -1.234568e7f;
  state.bank = -200;
  state.hotDogPrice = 0.1f;
  state.hotDogs = 12345678;
  state.iceCubes = -9999999;
  state.condimentPacks = 1.5e-7f;
  state.napkins = -3.4e38f;
  state.colas = 10000000;
  ScriptedPlatform p;
  p.idleLimit = 1;
  statusScreen(p, state, false);
  expectGolden("status_large_figures", snapshot(p.screen()));
  EXPECT_EQ(rowText(p.screen(), 12),
            withMenu("Rahnulia kädessä = -1.234568E+07 ", "3. Ostat Ökä - Colaa"));
  EXPECT_EQ(rowText(p.screen(), 13),
            withMenu("Rahnulia pankissa = -200 ", "4. Ostat maustepakkauksia"));
  EXPECT_EQ(rowText(p.screen(), 21), withMenu("Serviettejä = -3.4E+38 ", "Valintasi"));
  EXPECT_EQ(rowText(p.screen(), 23), "");  // nothing wrapped or scrolled
}

TEST(GameRun, EscAtTheFirstScreenShowsTheCreditsAndEndsWithStatusZero) {
  ScriptedPlatform p(kClockMood2Weather1);
  p.key(esc(), 0.5);
  const auto run =
      runScripted(p, [&](Console& con) { game::runGame(con, game::kVaikea); }, {"VAIKEA"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(rowText(p.screen(), 1).substr(0, 13), "Tehnyt     : ");
  EXPECT_EQ(rowText(p.screen(), 13), "");
  EXPECT_EQ(p.screen().cursorRow, 13);
}

TEST(GameRun, ADayThatReachesTheGoalLeadsThroughTheWinScreenToTheEnd) {
  GameState state = game::startingState(game::kHelppo);
  state.cash = 1410;
  ScriptedPlatform p(kClockMood4Weather3);  // AIKA HUONOSTI, AURINKOINEN
  p.key("9", 0.5).key(" ", 1.0);            // 17 customers at 6 mk: 1502 in hand
  p.line("", 1.0);                          // no printing
  const auto run =
      runScripted(p, [&](Console& con) { game::runScreens(con, state, game::toStatus(true)); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(state.cash, 1500);
  EXPECT_EQ(rowText(p.screen(), 1), "Kiitos kun pelasit Ossin Grillikoju v1.5-peliä.");
}

}  // namespace
}  // namespace grilli::test
