/*
 * Types prices into the price screen and checks what is stored and what is shown. Each visit gets
 * a fresh game state and a list of lines; it returns the next screen, or nothing if the lines run
 * out while the screen still asks. A price above 9 is refused and asked for again, while zero,
 * negative and fractional ones are taken. The competitor's phase makes no difference to the
 * storing or to the look.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/screens/trading_visit.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

struct PriceCase {
  const char* name;
  std::vector<std::string> lines;
  float stored;
};

// GoogleTest finds this by the argument's type and prints the name of a failing case instead of
// its bytes.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class PriceEntry : public testing::TestWithParam<PriceCase> {};

// Each line is typed only if the screen asks again, so a refused entry shows
// as the next line's price being stored.
TEST_P(PriceEntry, StoresTheFirstPriceNotAboveNine) {
  for (GamePhase phase : {GamePhase::CompetitorActive, GamePhase::CompetitorDestroyed}) {
    GameState state = keskiState(phase);
    ScriptedPlatform p;
    const auto next = visit(p, state, game::PriceScreen, GetParam().lines);
    EXPECT_TRUE(isPlainStatus(next));
    EXPECT_EQ(state.hotDogPrice, GetParam().stored);
    // A line left over would mean that a price was accepted too early.
    EXPECT_EQ(p.pendingEvents(), 0u);
  }
}

// In the last case four lines are refused, 1E6 being read as a million, and 8.75 is stored. The
// fractions used are exact in binary, so they can be compared with ==.
INSTANTIATE_TEST_SUITE_P(
    Prices, PriceEntry,
    testing::Values(PriceCase{"Nine", {"9"}, 9}, PriceCase{"NinePointFiveRefused", {"9.5", "2"}, 2},
                    PriceCase{"TenRefused", {"10", "1"}, 1}, PriceCase{"Zero", {"0"}, 0},
                    PriceCase{"EmptyLineIsZero", {""}, 0}, PriceCase{"Negative", {"-3"}, -3},
                    PriceCase{"Fraction", {"2.5"}, 2.5f},
                    PriceCase{"SeveralRefusals", {"10", "9.5", "1E6", "12", "8.75"}, 8.75f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PriceScreen, RefusedPriceRedrawsTheScreenWithTheOldPriceAndNoMessage) {
  GameState state = keskiState();
  state.hotDogPrice = 4.5f;
  ScriptedPlatform p;
  const auto next = visit(p, state, game::PriceScreen, {"10"});
  EXPECT_FALSE(next.has_value());  // still asking
  EXPECT_EQ(state.hotDogPrice, 4.5f);
  EXPECT_EQ(rowText(p.screen(), 13), "Tällä hetkellä nakkien hinta on:  4.5");
  EXPECT_EQ(rowText(p.screen(), 20), "Ja mikähän olisi uusi nakkien hinta ??");
  // A message about the refusal would have to appear below the question in row 20.
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(rowText(p.screen(), row), "") << row;
}

TEST(PriceScreen, LooksTheSameInBothPhases) {
  GameState a = keskiState();
  ScriptedPlatform pa;
  visit(pa, a, game::PriceScreen, {"2.5"});
  // The typed price stays on the screen after it is accepted, so the golden includes it.
  EXPECT_EQ(rowText(pa.screen(), 20), "Ja mikähän olisi uusi nakkien hinta ?? 2.5");
  expectGolden("price_screen", snapshot(pa.screen()));

  GameState b = keskiState(kDestroyed);
  ScriptedPlatform pb;
  visit(pb, b, game::PriceScreen, {"2.5"});
  EXPECT_EQ(snapshot(pb.screen()), snapshot(pa.screen()));
}

}  // namespace
}  // namespace grilli::test
