#include <gtest/gtest.h>
#include "tests/support/screen_test.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace grilli::test {
namespace {

// On a machine that has not been reseeded the day's five values of `random`
// give these draws (worked out by hand from the random rule), so the customer
// count shows which draw a table cell named.
constexpr float kDraw10 = 7, kDraw20 = 11, kDraw30 = 17, kDraw40 = 12, kDraw50 = 15;
constexpr std::uint32_t kSeedAfterFiveDraws = 0x4D4C77;

struct Day {
  std::optional<Next> next;
  std::uint32_t seedAfter = 0;
  ScriptedPlatform platform;
};

// One day with a key pressed once the report is up.
void runDay(Day& day, GameState& state) {
  day.platform.key(" ", 1.0);
  day.platform.idleLimit = 1;
  runScripted(day.platform, [&](Console& con) {
    day.next = game::DaySimulation(con, state);
    day.seedAfter = con.seed();
  });
}

GameState stateFor(GamePhase phase, float price, const char* weather, const char* mood) {
  GameState state = keskiState(phase);
  state.hotDogPrice = price;
  state.weather = cp437::fromUtf8(weather);
  state.competitorMood = cp437::fromUtf8(mood);
  return state;
}

struct CustomerCase {
  GamePhase phase;
  float price;
  const char* weather;
  const char* mood;
  float customers;
};

// A text of the table as a part of a test name: letters and digits, Ä and Ö
// without their dots, a blank as "_", the empty text as `empty`.
std::string namePart(std::string_view utf8, const char* empty) {
  if (utf8.empty()) return empty;
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char ch = utf8[i];
    if (ch == '\xC3' && i + 1 < utf8.size()) {  // the two-byte Ä, ä, Ö, ö
      const char second = utf8[++i];
      out += second == '\x84' ? 'A' : second == '\xA4' ? 'a' : second == '\x96' ? 'O' : 'o';
    } else if (std::isalnum(static_cast<unsigned char>(ch))) {
      out += ch;
    } else if (ch == ' ') {
      out += '_';
    }
  }
  return out;
}

// "Active_Price0p1_SELVA_LOISTAVSTI": the same name in every build.
std::string caseName(const CustomerCase& c) {
  std::ostringstream price;
  price << c.price;
  std::string digits;
  for (char ch : price.str()) digits += ch == '.' ? 'p' : ch == '-' ? 'm' : ch;
  return std::string(c.phase == kActive ? "Active" : "Destroyed") + "_Price" + digits + "_" +
         namePart(c.weather, "NoWeather") + "_" + namePart(c.mood, "NoMood");
}

void PrintTo(const CustomerCase& c, std::ostream* os) { *os << caseName(c); }

class Customers : public testing::TestWithParam<CustomerCase> {};

TEST_P(Customers, ComeFromTheCellOfBandWeatherAndMood) {
  const CustomerCase& c = GetParam();
  GameState state = stateFor(c.phase, c.price, c.weather, c.mood);
  Day day;
  runDay(day, state);
  ASSERT_TRUE(day.next.has_value());
  EXPECT_EQ(rowText(day.platform.screen(), 4),
            "Asiakkaita:  " + std::to_string(static_cast<int>(c.customers)));
  EXPECT_EQ(state.cash, 500.0f + c.price * c.customers);
  for (float stock :
       {state.hotDogs, state.colas, state.condimentPacks, state.napkins, state.iceCubes}) {
    EXPECT_EQ(stock, 10 - c.customers);
  }
  // All five draws are taken every day, and the animation plays only while
  // the competitor exists.
  EXPECT_EQ(day.seedAfter, kSeedAfterFiveDraws);
  EXPECT_EQ(day.platform.commands, c.phase == kActive ? std::vector<std::string>{"play ajo.anm"}
                                                      : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Customers,
    testing::Values(
        // Low band, CompetitorActive: at most 0.1, zero and negative prices included.
        CustomerCase{kActive, 0.1f, "AURINKOINEN", "LOISTAVSTI", kDraw30},
        CustomerCase{kActive, 0.1f, "AURINKOINEN", "KESKIVERROSTI", kDraw40},
        CustomerCase{kActive, 0.1f, "SELVÄ", "LOISTAVSTI", kDraw10},
        CustomerCase{kActive, 0, "SELVÄ", "IHAN KÄDELLEEN", kDraw50},
        CustomerCase{kActive, -2, "SATEINEN", "KIVASTI", kDraw20},
        CustomerCase{kActive, 0.1f, "MYRSKYINEN", "LOISTAVSTI", kDraw30},
        CustomerCase{kActive, 0.1f, "USKOMATON...", "IHAN KÄDELLEEN", 0},
        CustomerCase{kActive, 0.1f, "USKOMATON...", "AIKA HUONOSTI", kDraw30},
        // Between the low and the middle band nobody comes.
        CustomerCase{kActive, 0.2f, "AURINKOINEN", "IHAN KÄDELLEEN", 0},
        CustomerCase{kActive, 1, "SELVÄ", "IHAN KÄDELLEEN", 0},
        CustomerCase{kActive, 3, "AURINKOINEN", "AIKA HUONOSTI", 0},
        CustomerCase{kActive, 4.99f, "AURINKOINEN", "IHAN KÄDELLEEN", 0},
        // Middle band: at least 5 and below 8.
        CustomerCase{kActive, 5, "AURINKOINEN", "LOISTAVSTI", kDraw10},
        CustomerCase{kActive, 5, "USKOMATON...", "KESKIVERROSTI", kDraw10},
        CustomerCase{kActive, 6, "SATEINEN", "AIKA HUONOSTI", kDraw20},
        CustomerCase{kActive, 6, "SELVÄ", "KESKIVERROSTI", kDraw20},
        CustomerCase{kActive, 6, "MYRSKYINEN", "KIVASTI", kDraw10},
        CustomerCase{kActive, 7.99f, "AURINKOINEN", "IHAN KÄDELLEEN", kDraw40},
        CustomerCase{kActive, 7.99f, "SELVÄ", "LOISTAVSTI", 0},
        CustomerCase{kActive, 7.99f, "USKOMATON...", "KIVASTI", 0},
        // High band: 8 and above; a splendid competitor leaves nobody.
        CustomerCase{kActive, 8, "AURINKOINEN", "IHAN KÄDELLEEN", kDraw30},
        CustomerCase{kActive, 8, "SATEINEN", "KIVASTI", 0},
        CustomerCase{kActive, 8, "USKOMATON...", "AIKA HUONOSTI", kDraw10},
        CustomerCase{kActive, 9, "AURINKOINEN", "LOISTAVSTI", 0},
        CustomerCase{kActive, 9, "SELVÄ", "AIKA HUONOSTI", kDraw20},
        CustomerCase{kActive, 9, "MYRSKYINEN", "KESKIVERROSTI", kDraw10},
        // Texts outside the table, the empty ones of a first draw of 0, and
        // texts that differ only in case bring nobody.
        CustomerCase{kActive, 0.1f, "", "KIVASTI", 0}, CustomerCase{kActive, 0.1f, "SELVÄ", "", 0},
        CustomerCase{kActive, 6, "selvä", "KIVASTI", 0},
        CustomerCase{kActive, 6, "SELVÄ ", "KIVASTI", 0},
        // CompetitorDestroyed: the mood is not consulted.
        CustomerCase{kDestroyed, 0.1f, "AURINKOINEN", "LOISTAVSTI", kDraw50},
        CustomerCase{kDestroyed, -1, "SELVÄ", "", kDraw40},
        CustomerCase{kDestroyed, 0.1f, "MYRSKYINEN", "", kDraw20},
        CustomerCase{kDestroyed, 0.1f, "USKOMATON...", "KIVASTI", kDraw10},
        CustomerCase{kDestroyed, 0.2f, "AURINKOINEN", "", 0},
        CustomerCase{kDestroyed, 4.99f, "AURINKOINEN", "", 0},
        CustomerCase{kDestroyed, 5, "SELVÄ", "LOISTAVSTI", kDraw30},
        CustomerCase{kDestroyed, 7.99f, "SATEINEN", "", kDraw20},
        CustomerCase{kDestroyed, 7.99f, "USKOMATON...", "", 0},
        CustomerCase{kDestroyed, 8, "SATEINEN", "", kDraw10},
        CustomerCase{kDestroyed, 9, "AURINKOINEN", "", kDraw30},
        CustomerCase{kDestroyed, 8, "MYRSKYINEN", "IHAN KÄDELLEEN", 0},
        CustomerCase{kDestroyed, 6, "", "KIVASTI", 0}),
    [](const auto& param) { return caseName(param.param); });

TEST(DaySimulation, ReportMatchesItsGolden) {
  GameState state = stateFor(kActive, 6, "AURINKOINEN", "AIKA HUONOSTI");
  state.hotDogs = 20;
  state.napkins = 17;  // exactly used up: asks for more
  Day day;
  runDay(day, state);
  expectGolden("day_report", snapshot(day.platform.screen()));
  EXPECT_EQ(rowText(day.platform.screen(), 6), "Nakkeja on vielä jäljellä");
  EXPECT_EQ(rowText(day.platform.screen(), 12), "Tarvitset lisää serviettejä!!!");
  EXPECT_EQ(rowText(day.platform.screen(), 14), "Tarvitset lisää ketsuppia!!!");
}

TEST(DaySimulation, StocksGoBelowZeroAndTheNotesFollowThem) {
  // 17 customers against stocks of 10, 17, 18, 17.5 and 16.5.
  GameState state = stateFor(kActive, 6, "AURINKOINEN", "AIKA HUONOSTI");
  state.colas = 17;
  state.condimentPacks = 18;
  state.napkins = 17.5f;
  state.iceCubes = 16.5f;
  Day day;
  runDay(day, state);
  EXPECT_EQ(state.hotDogs, -7);
  EXPECT_EQ(state.cash, 500 + 6 * kDraw30);  // every customer pays all the same
  const console::Screen& s = day.platform.screen();
  EXPECT_EQ(rowText(s, 6), "Tarvitset lisää nakkeja!!!");
  EXPECT_EQ(rowText(s, 8), "Tarvitset lisää Ökä - Colaa!!!");
  EXPECT_EQ(rowText(s, 10), "Maustepakkauksia on vielä jäljellä");
  EXPECT_EQ(rowText(s, 12), "Serviettejä on vielä jäljellä");
  EXPECT_EQ(rowText(s, 14), "Tarvitset lisää ketsuppia!!!");
}

TEST(DaySimulation, NoCustomersChangeNothingButTheNotesStillFollowTheStocks) {
  GameState state = stateFor(kActive, 3, "AURINKOINEN", "IHAN KÄDELLEEN");
  state.hotDogs = 0;
  state.colas = -4;
  state.condimentPacks = 0.5f;
  const GameState before = state;
  Day day;
  runDay(day, state);
  EXPECT_EQ(state.cash, before.cash);
  EXPECT_EQ(state.hotDogs, 0);
  EXPECT_EQ(state.colas, -4);
  EXPECT_EQ(state.condimentPacks, 0.5f);
  const console::Screen& s = day.platform.screen();
  EXPECT_EQ(rowText(s, 4), "Asiakkaita:  0");
  EXPECT_EQ(rowText(s, 6), "Tarvitset lisää nakkeja!!!");
  EXPECT_EQ(rowText(s, 8), "Tarvitset lisää Ökä - Colaa!!!");
  EXPECT_EQ(rowText(s, 10), "Maustepakkauksia on vielä jäljellä");
  EXPECT_EQ(rowText(s, 14), "Jäitä on vielä jäljellä");
  // The day touches neither the weather, the mood nor the price.
  EXPECT_EQ(state.weather, before.weather);
  EXPECT_EQ(state.competitorMood, before.competitorMood);
  EXPECT_EQ(state.hotDogPrice, before.hotDogPrice);
}

struct GoalCase {
  const char* name;
  GamePhase phase;
  float cashBefore;
  float bank;
  float price;
  ScreenId next;
};

TEST(DaySimulation, EndsInTheWinAtFifteenHundredInHandOrInTheRightStatusScreen) {
  // Price 6 on a sunny day with the competitor doing rather badly: 17
  // customers, 102 mk.
  const GoalCase cases[] = {
      {"exactly 1500", kActive, 1398, 0, 6, ScreenId::Win},
      {"1499.99", kActive, 1397.99f, 0, 6, ScreenId::Status},
      {"already over, nobody came", kActive, 1600, 0, 3, ScreenId::Win},
      {"borrowed money counts", kActive, 1500, -1000, 3, ScreenId::Win},
      {"the bank is not added", kActive, 1000, 800, 3, ScreenId::Status},
      {"competitor destroyed, exactly 1500", kDestroyed, 1500 - 6 * kDraw40, 0, 6, ScreenId::Win},
      {"competitor destroyed, below", kDestroyed, 100, 0, 6, ScreenId::Status},
  };
  for (const GoalCase& c : cases) {
    GameState state = stateFor(c.phase, c.price, "AURINKOINEN", "AIKA HUONOSTI");
    state.cash = c.cashBefore;
    state.bank = c.bank;
    Day day;
    runDay(day, state);
    ASSERT_TRUE(day.next.has_value()) << c.name;
    EXPECT_EQ(day.next->id, c.next) << c.name;
    // A new day while the competitor is active draws a new mood and weather;
    // once it is destroyed the weather stays.
    if (c.next == ScreenId::Status) {
      EXPECT_EQ(day.next->withDraw, c.phase == kActive) << c.name;
    }
  }
}

TEST(DaySimulation, AnyKeyEndsTheReportAndAKeyAlreadyWaitingEndsItAtOnce) {
  const std::vector<console::Key> keys = {"\x1b", "\r", std::string("\0\x48", 2), "q"};
  for (const console::Key& key : keys) {
    GameState state = stateFor(kActive, 6, "SELVÄ", "KIVASTI");
    ScriptedPlatform p;
    p.idleLimit = 1;
    p.key(key, 3.0);
    std::optional<Next> next;
    runScripted(p, [&](Console& con) { next = game::DaySimulation(con, state); });
    ASSERT_TRUE(next.has_value());
    EXPECT_NEAR(p.now(), 3.0, 1e-9);  // it waited for the key and no longer
    EXPECT_EQ(p.pendingEvents(), 0u);
  }
  // Keys typed during the animation: the first ends the report's wait at
  // once, the next stays for the status screen.
  GameState state = stateFor(kActive, 6, "SELVÄ", "KIVASTI");
  ScriptedPlatform p;
  p.onShell = [](ScriptedPlatform& platform, std::string_view) {
    platform.keyAt(platform.now(), "x");
    platform.keyAt(platform.now(), "9");
    platform.advance(2.0);
  };
  std::optional<Next> next;
  std::size_t waiting = 0;
  runScripted(p, [&](Console& con) {
    next = game::DaySimulation(con, state);
    waiting = con.keysWaiting();
  });
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(p.now(), 2.0);
  EXPECT_EQ(waiting, 1u);
}

TEST(DaySimulation, ACommandInterpreterThatCannotStartEndsTheProgramBeforeTheSale) {
  GameState state = stateFor(kActive, 6, "AURINKOINEN", "AIKA HUONOSTI");
  ScriptedPlatform p;
  p.shellStatus = console::ShellStatus::CannotStart;
  p.key("x", 2.0);
  const auto run = runScripted(p, [&](Console& con) { game::DaySimulation(con, state); });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(state.cash, 500);
  EXPECT_EQ(state.hotDogs, 10);
}

}  // namespace
}  // namespace grilli::test
