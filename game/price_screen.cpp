// Menu key 1: the selling price of one hot dog, asked for until it is not
// above the ceiling. There is no lower limit.
#include "content/screen_lines.h"
#include "game/screens.h"
#include "game/trading_page.h"
#include "language/catalogue.h"

namespace game {

namespace {

constexpr float kMaxHotDogPrice = 9;

constexpr auto kHeading = MSG("Nakkien hinta");
constexpr auto kCurrentPrice = MSG("Tällä hetkellä nakkien hinta on: ");
// TRANSLATORS: the advice of the price screen, rows 15, 16 and 18 ("if you
// want the price to be one markka, simply type the number one (1)"; the game
// writes "yksin kertaisesti" for "yksinkertaisesti").
constexpr auto kAdvice1 = MSG("Jos haluaisit että nakkien hinta on markka ");
constexpr auto kAdvice2 = MSG("niin kirjoitat vain yksin kertaisesti numero ");
constexpr auto kAdvice3 = MSG("ykkösen (1). ");
// TRANSLATORS: a prompt; the game adds "? " after it, so that two question
// marks stand together, and the price is typed after them.
constexpr auto kNewPrice = MSG("Ja mikähän olisi uusi nakkien hinta ?");

// Draws the whole screen with the current price and reads one number.
float askPrice(console::Console& con, const GameState& state) {
  openTradingPage(con, kHeading, hyphens(26));
  con.locate(13, 1);
  con.printText(language::tr(kCurrentPrice), false);
  con.printNumber(state.hotDogPrice);
  content::printLines(con, {{15, kAdvice1}, {16, kAdvice2}, {18, kAdvice3}});
  con.locate(20, 1);
  return con.inputNumber(language::tr(kNewPrice));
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
