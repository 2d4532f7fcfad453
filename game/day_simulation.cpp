// Menu key 9: one day of trade, the only place where money is earned.
#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "game/customer_table.h"
#include "game/screens.h"
#include "language/catalogue.h"

namespace game {

namespace {

constexpr float kGoal = 1500;

// The five draws of a day, by their N: draws[k] is the draw of N = 10 (k + 1).
using DayDraws = std::array<std::int16_t, 5>;

DayDraws drawDay(console::Console& con) {
  DayDraws draws{};
  for (std::size_t k = 0; k < draws.size(); ++k) {
    const float n = static_cast<float>(10 * (k + 1));
    draws[k] = static_cast<std::int16_t>(console::roundHalfEven(con.random() * n));
  }
  return draws;
}

// Each stock, with what the report says while some is left and once it is
// used up, in the order of the report.
struct StockLine {
  float GameState::*stock;
  std::string_view stillLeft;
  std::string_view needMore;
};

constexpr StockLine kStocks[] = {
    {&GameState::hotDogs, MSG("Nakkeja on vielä jäljellä"), MSG("Tarvitset lisää nakkeja!!!")},
    {&GameState::colas, MSG("Ökä - Colaa on vielä jäljellä"),
     MSG("Tarvitset lisää Ökä - Colaa!!!")},
    {&GameState::condimentPacks, MSG("Maustepakkauksia on vielä jäljellä"),
     MSG("Tarvitset lisää maustepakkauksia!!!")},
    {&GameState::napkins, MSG("Serviettejä on vielä jäljellä"),
     MSG("Tarvitset lisää serviettejä!!!")},
    // The ice line asks for more ketchup when the ice runs out: the game's own text.
    // TRANSLATORS: shown when the ice has run out: it asks for ketchup, the
    // game's own joke or slip; keep it so.
    {&GameState::iceCubes, MSG("Jäitä on vielä jäljellä"), MSG("Tarvitset lisää ketsuppia!!!")},
};

void printReport(console::Console& con, const GameState& state, float customers) {
  using language::tr;
  con.clearScreen();
  // TRANSLATORS: the title of the day's report and its underline, which is as
  // long as the title.
  con.printText(tr(MSG("               NAKKIEN MYYNIN VALVONTA")));
  con.printText(tr(MSG("               -----------------------")));
  con.printText("");
  con.printText(tr(MSG("Asiakkaita: ")), false);
  con.printNumber(customers);
  for (const StockLine& line : kStocks) {
    con.printText("");
    con.printText(tr(state.*line.stock > 0 ? line.stillLeft : line.needMore));
  }
  con.printText("");
  con.printText(tr(MSG("                  <<NAKKIEN MYYNTI VALVONNAN LOPPU>>")));
}

}  // namespace

Next DaySimulation(console::Console& con, GameState& state) {
  const bool competitorActive = state.phase == GamePhase::CompetitorActive;
  con.clearScreen();
  if (competitorActive) con.runCommand("play ajo.anm");

  // All five are drawn every day, whichever the table then uses.
  const DayDraws draws = drawDay(con);
  float customers = 0;
  const int which =
      customerDraw(state.phase, priceBand(state.hotDogPrice), state.weather, state.competitorMood);
  if (which != 0) customers = draws[static_cast<std::size_t>(which / 10 - 1)];

  state.cash = state.cash + state.hotDogPrice * customers;
  // Every customer buys one of each, whatever is in stock.
  for (const StockLine& line : kStocks) state.*line.stock = state.*line.stock - customers;

  printReport(con, state, customers);
  while (con.pollKey().empty()) {
  }

  if (state.cash >= kGoal) return {ScreenId::Win};
  return toStatus(competitorActive);
}

}  // namespace game
