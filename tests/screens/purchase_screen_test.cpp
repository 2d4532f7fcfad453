/*
 * Checks the purchase screens by playing scripted visits to them: a typed line goes in, and the
 * game state and the final screen are examined afterwards. One table pairs each supply and phase
 * with its stock field and unit cost, and every parameterized test runs once per row. The starting
 * state is expected to hold 10 of the item and 500 in cash, which the figures below build on.
 * Separate tests compare the screens' looks with golden snapshots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/purchase_items.h"
#include "tests/screens/trading_visit.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

using game::Supply;

struct Item {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters and
  // digits.
  const char* name;
  Supply supply;
  GamePhase phase;
  // A pointer to member lets one test body reach whichever stock the row is about, as
  // state.*item.stock.
  float GameState::*stock;
  float unitCost;  // markka
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const Item& c, std::ostream* os) { *os << c.name; }

const Item kItems[] = {
    {"HotDogsCompetitorActive", Supply::HotDogs, kActive, &GameState::hotDogs, 1},
    {"ColasCompetitorActive", Supply::Colas, kActive, &GameState::colas, 1},
    {"CondimentPacksCompetitorActive", Supply::CondimentPacks, kActive, &GameState::condimentPacks,
     5},
    {"NapkinsCompetitorActive", Supply::Napkins, kActive, &GameState::napkins, 1},
    {"IceCubesCompetitorActive", Supply::IceCubes, kActive, &GameState::iceCubes, 1},
    {"HotDogsCompetitorDestroyed", Supply::HotDogs, kDestroyed, &GameState::hotDogs, 1},
    {"ColasCompetitorDestroyed", Supply::Colas, kDestroyed, &GameState::colas, 1},
    {"CondimentPacksCompetitorDestroyed", Supply::CondimentPacks, kDestroyed,
     &GameState::condimentPacks, 1},
    {"NapkinsCompetitorDestroyed", Supply::Napkins, kDestroyed, &GameState::napkins, 1},
    {"IceCubesCompetitorDestroyed", Supply::IceCubes, kDestroyed, &GameState::iceCubes, 1},
};

// The lambda captures the supply by value because the returned function outlives this call.
grilli::test::TradingScreen screenFor(Supply supply) {
  return [supply](console::Console& con, GameState& s) {
    return game::PurchaseScreen(con, s, supply);
  };
}

class Purchase : public testing::TestWithParam<Item> {};

// Quantities as typed and what they mean; 600 costs more than the 500 mk in hand.
struct Quantity {
  std::string typed;
  float value;
};
const Quantity kQuantities[] = {{"0", 0},      {"", 0},  {"-4", -4},
                                {"2.5", 2.5f}, {"3", 3}, {"600", 600}};

// With condiment packs at 5 mk, typing -4 leaves 6 in stock and 520 in cash. Hot dogs at 1 mk with
// 600 typed leave 610 and -100, so neither negative amounts nor debt are refused.
TEST_P(Purchase, AddsTheQuantityToTheStockAndTakesItsCostFromTheCash) {
  const Item& item = GetParam();
  for (const Quantity& q : kQuantities) {
    SCOPED_TRACE("typed \"" + q.typed + "\"");
    // A fresh state for each quantity, or the purchases would add up and the fixed 10 and 500
    // would no longer hold.
    GameState state = keskiState(item.phase);
    const GameState before = state;
    ScriptedPlatform p;
    const auto next = visit(p, state, screenFor(item.supply), {q.typed});
    EXPECT_TRUE(isPlainStatus(next));
    EXPECT_EQ(state.*item.stock, 10 + q.value);
    EXPECT_EQ(state.cash, 500 - q.value * item.unitCost);
    // Nothing else moves.
    GameState rest = state;
    // Puts the bought stock back so that the loop can compare all the stocks without an exception
    // for this item.
    rest.*item.stock = before.*item.stock;
    rest.cash = before.cash;
    for (auto field : {&GameState::bank, &GameState::hotDogs, &GameState::colas,
                       &GameState::condimentPacks, &GameState::napkins, &GameState::iceCubes,
                       &GameState::hotDogPrice, &GameState::lastLoan}) {
      EXPECT_EQ(rest.*field, before.*field);
    }
  }
}

// Only the state carries over between the two visits. Packs at 5 mk end at 500 - 35 = 465.
TEST_P(Purchase, ASecondPurchaseAddsToTheFirst) {
  const Item& item = GetParam();
  GameState state = keskiState(item.phase);
  ScriptedPlatform first, second;
  visit(first, state, screenFor(item.supply), {"3"});
  const auto next = visit(second, state, screenFor(item.supply), {"4"});
  EXPECT_TRUE(isPlainStatus(next));
  EXPECT_EQ(state.*item.stock, 17);
  EXPECT_EQ(state.cash, 500 - 7 * item.unitCost);
}

// The empty result means that the screen had not returned when the script ran out.
TEST_P(Purchase, AMalformedLineIsAskedAgainAndBooksNothing) {
  const Item& item = GetParam();
  GameState state = keskiState(item.phase);
  ScriptedPlatform p;
  EXPECT_FALSE(visit(p, state, screenFor(item.supply), {"kaksi"}).has_value());
  EXPECT_EQ(state.*item.stock, 10);
  EXPECT_EQ(state.cash, 500);
}

// A cost beyond the single range leaves infinite figures, not a crash; a
// later purchase the other way round gives a figure that is not a number.
TEST_P(Purchase, CostsBeyondTheSingleRangeDoNotCrash) {
  // At 1 mk the first 3E38 still fits in a float and the second overflows; at 5 mk the first cost
  // already does.
  const Item& item = GetParam();
  GameState state = keskiState(item.phase);
  ScriptedPlatform p1, p2, p3;
  EXPECT_TRUE(isPlainStatus(visit(p1, state, screenFor(item.supply), {"3E38"})));
  EXPECT_TRUE(isPlainStatus(visit(p2, state, screenFor(item.supply), {"3E38"})));
  EXPECT_TRUE(std::isinf(state.*item.stock));
  EXPECT_TRUE(std::isinf(state.cash) && state.cash < 0);
  EXPECT_TRUE(isPlainStatus(visit(p3, state, screenFor(item.supply), {"-3.4E38"})));
  // Covers both endings: at 1 mk the cash stays at minus infinity, while at 5 mk the infinite
  // negative cost makes it not a number.
  EXPECT_FALSE(std::isfinite(state.cash));
}

INSTANTIATE_TEST_SUITE_P(Items, Purchase, testing::ValuesIn(kItems),
                         [](const auto& param) { return std::string(param.param.name); });

// While the competitor is active each item has its own golden snapshot; once
// it is destroyed only the cola's underline and the condiment packs' price line differ.
struct Look {
  Supply supply;
  const char* golden;
  const char* destroyedGolden;  // null: looks the same in both phases
};

TEST(PurchaseScreen, EachItemsScreenInBothPhases) {
  const Look looks[] = {
      {Supply::HotDogs, "purchase_hot_dogs", nullptr},
      {Supply::Colas, "purchase_colas", "purchase_colas_competitor_destroyed"},
      {Supply::CondimentPacks, "purchase_condiment_packs",
       "purchase_condiment_packs_competitor_destroyed"},
      {Supply::Napkins, "purchase_napkins", nullptr},
      {Supply::IceCubes, "purchase_ice_cubes", nullptr},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.golden);
    GameState a = keskiState(kActive), b = keskiState(kDestroyed);
    ScriptedPlatform pa, pb;
    visit(pa, a, screenFor(look.supply), {"3"});
    visit(pb, b, screenFor(look.supply), {"3"});
    expectGolden(look.golden, snapshot(pa.screen()));
    if (look.destroyedGolden) {
      expectGolden(look.destroyedGolden, snapshot(pb.screen()));
      // Keeps the second golden meaningful: the two phases must really differ here, just as they
      // must match in the other branch.
      EXPECT_NE(snapshot(pb.screen()), snapshot(pa.screen()));
    } else {
      EXPECT_EQ(snapshot(pb.screen()), snapshot(pa.screen()));
    }
  }
}

TEST(PurchaseScreen, APromptWithItsOwnQuestionMarkShowsTwo) {
  GameState state = keskiState(kActive);
  ScriptedPlatform p;
  visit(p, state, screenFor(Supply::HotDogs), {"5"});
  EXPECT_EQ(rowText(p.screen(), 16), "Kunka monta nakkia ostat ?? 5");
}

}  // namespace
}  // namespace grilli::test
