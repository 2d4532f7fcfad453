// The sabotage offer and what follows it: the attempt, the success that
// destroys the competitor, and the joke screen once there is nothing left
// to burn.
#include "console/console.h"
#include "content/screen_lines.h"
#include "game/sabotage.h"
#include "game/screens.h"
#include "game/trading_page.h"

using namespace cp437::literals;

namespace game {

namespace {

constexpr auto kNoticed = "HUOMAAVAT"_cp;
constexpr auto kNotNoticed = "EIVÄT HUOMAA"_cp;
constexpr auto kPressEnter = "Paina enteriä jatkaaksesi."_cp;

// The 100 mk are charged before the draw, whatever the cash in hand.
Next sabotageAttempt(console::Console& con, GameState& state) {
  state.cash = state.cash - 100;
  switch (sabotageDraw(con.random())) {
    case 1: state.sabotageOutcome = std::string(kNoticed); break;
    case 2: state.sabotageOutcome = std::string(kNotNoticed); break;
    default: break;  // the outcome keeps its value
  }
  if (state.sabotageOutcome == kNoticed.view()) {
    con.clearScreen();
    con.locate(1, 1);
    con.printText(kPressEnter);
    con.pause(10);
    con.clearScreen();
    return {ScreenId::ArrestSequence};
  }
  if (state.sabotageOutcome == kNotNoticed.view()) {
    // Below the answer, on the offer screen.
    con.printText(kPressEnter);
    con.pause(10);
    con.clearScreen();
    return {ScreenId::SabotageSuccess};
  }
  // Neither: the program ends on the spot, the offer still on the screen.
  con.endProgram();
}

}  // namespace

int sabotageDraw(float r) {
  // In double, so that every r above 0.75 gives 3.
  return static_cast<int>(console::roundHalfEven(static_cast<double>(r) * 2 + 1));
}

Next SabotageScreen(console::Console& con, GameState& state) {
  openTradingPage(con, kSabotageHeading, kSabotageUnderline);
  content::printLines(
      con, {
               {13, "Noniin, nyt ollaan itse asiassa , jos haluat tuhota vihollisesi olet"},
               {14, "oikeassa paikassa ! Sabotaasi maksaa 100mk."},
           });
  con.locate(16, 1);
  if (con.inputText("Miten ois? (k/e)") == "k") return sabotageAttempt(con, state);
  return toStatus();
}

Next SabotageSuccess(console::Console& con, GameState& state) {
  openTradingPage(con, kSabotageHeading, kSabotageUnderline);
  content::printLines(con, {{13, "Jihuu ! Tuhosit MyRonaldsin !!!!"}});
  con.pause(3);
  state.phase = GamePhase::CompetitorDestroyed;
  return toStatus();
}

Next NoMatchesScreen(console::Console& con, GameState&) {
  openTradingPage(con, kSabotageHeading, kSabotageUnderline);
  content::printLines(
      con, {
               {13, "Haluaisit luultavasti mielenvikaisena polttaa oman kioskisi..."},
               {14, "mutta siinä on yksi pikku ongelma, sinulla ei ole tulitikkuja joten"_cp},
               {16, "haaveesi kariutuu ikävällä tavalla."_cp},
               {17, ""},
               {18, kPressEnter},
           });
  con.pause(10);
  return toStatus();
}

}  // namespace game
