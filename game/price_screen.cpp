// Menu key 1: the selling price of one hot dog, asked for until it is not
// above the ceiling. There is no lower limit.
#include "content/screen_lines.h"
#include "game/screens.h"
#include "game/trading_page.h"

using namespace cp437::literals;

namespace game {

namespace {

constexpr float kMaxHotDogPrice = 9;

constexpr auto kCurrentPrice = "Tällä hetkellä nakkien hinta on: "_cp;
constexpr auto kAdvice1 = "Jos haluaisit että nakkien hinta on markka "_cp;
constexpr auto kAdvice2 = "niin kirjoitat vain yksin kertaisesti numero "_cp;
constexpr auto kAdvice3 = "ykkösen (1). "_cp;
constexpr auto kNewPrice = "Ja mikähän olisi uusi nakkien hinta ?"_cp;

// Draws the whole screen with the current price and reads one number.
float askPrice(console::Console& con, const GameState& state) {
  openTradingPage(con, "Nakkien hinta", hyphens(26));
  con.locate(13, 1);
  con.printText(kCurrentPrice, false);
  con.printNumber(state.hotDogPrice);
  content::printLines(con, {{15, kAdvice1}, {16, kAdvice2}, {18, kAdvice3}});
  con.locate(20, 1);
  return con.inputNumber(kNewPrice);
}

}  // namespace

Next PriceScreen(console::Console& con, GameState& state) {
  // A price above the ceiling is refused without a word: the screen is
  // drawn again with the old price.
  float price = askPrice(con, state);
  while (price > kMaxHotDogPrice) price = askPrice(con, state);
  state.hotDogPrice = price;
  return toStatus();
}

}  // namespace game
