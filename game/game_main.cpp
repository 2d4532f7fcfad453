#include "content/banner.h"
#include "game/screens.h"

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

// The screens that end the run. Each is [[noreturn]], so the compiler holds
// this function to never coming back.
[[noreturn]] void endWith(console::Console& con, GameState& state, ScreenId id) {
  switch (id) {
    case ScreenId::ArrestSequence: ArrestSequence(con, state);
    case ScreenId::Win: WinScreen(con, state);
    default: content::ClosingCredits(con, content::BannerVariant::Game);
  }
}

// Every other screen does its work and names the next one.
Next show(console::Console& con, GameState& state, const Next& next) {
  switch (next.id) {
    case ScreenId::Status: return StatusScreen(con, state, next.withDraw);
    case ScreenId::Price: return PriceScreen(con, state);
    case ScreenId::Purchase: return PurchaseScreen(con, state, next.supply);
    case ScreenId::Bank: return BankScreen(con, state);
    case ScreenId::Sabotage: return SabotageScreen(con, state);
    case ScreenId::SabotageSuccess: return SabotageSuccess(con, state);
    case ScreenId::NoMatches: return NoMatchesScreen(con, state);
    case ScreenId::Day: return DaySimulation(con, state);
    case ScreenId::ArrestSequence:
    case ScreenId::Win:
    case ScreenId::Credits: endWith(con, state, next.id);
  }
  endWith(con, state, ScreenId::Credits);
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
