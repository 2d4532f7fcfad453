#include "banner.h"
#include "screens.h"

namespace game {

GameState startingState(const GameBuild& build) {
  GameState s;
  s.cash = build.startingCash;
  s.bank = 0;
  s.hotDogs = 10;
  s.iceCubes = 10;
  s.condimentPacks = 10;
  s.napkins = 10;
  s.hotDogPrice = 6;
  s.colas = 10;
  return s;
}

namespace {

Next show(console::Console& con, GameState& state, const Next& next) {
  switch (next.id) {
    case ScreenId::Status: return StatusScreen(con, state, next.withDraw);
    case ScreenId::Price: return PriceScreen(con, state);
    case ScreenId::Purchase: return PurchaseScreen(con, state, next.supply);
    case ScreenId::Bank: return BankScreen(con, state);
    case ScreenId::Sabotage: return SabotageScreen(con, state);
    case ScreenId::ArrestSequence: return ArrestSequence(con, state);
    case ScreenId::SabotageSuccess: return SabotageSuccess(con, state);
    case ScreenId::NoMatches: return NoMatchesScreen(con, state);
    case ScreenId::Day: return DaySimulation(con, state);
    case ScreenId::Win: WinScreen(con, state);
    case ScreenId::Credits: ClosingCredits(con, BannerVariant::Game);
  }
  return toStatus();
}

}  // namespace

void runScreens(console::Console& con, GameState& state, Next first) {
  for (Next next = first;;) next = show(con, state, next);
}

void runGame(console::Console& con, const GameBuild& build) {
  GameState state = startingState(build);
  // The first screen draws the competitor's mood and the weather.
  runScreens(con, state, toStatus(true));
}

}  // namespace game
