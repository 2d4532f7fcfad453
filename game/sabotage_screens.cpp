// The sabotage offer and what follows it: the attempt, the success that
// destroys the competitor, and the joke screen once there is nothing left
// to burn.
#include "console/console.h"
#include "content/screen_lines.h"
#include "game/sabotage.h"
#include "game/screens.h"
#include "game/trading_page.h"
#include "language/catalogue.h"

using namespace cp437::literals;

namespace game {

namespace {

// The outcome of the draw, which no screen shows: the same in every language.
constexpr auto kNoticed = "HUOMAAVAT"_cp;
constexpr auto kNotNoticed = "EIVÄT HUOMAA"_cp;
constexpr std::string_view kPressEnter = MSG("Paina enteriä jatkaaksesi.");
// TRANSLATORS: the answer yes at the sabotage's "(k/e)"; the Finnish letter is
// taken in every language.
constexpr language::InContext kYes = MSG_CTX("the answer yes, typed", "k");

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
    con.printText(language::tr(kPressEnter));
    con.pause(10);
    con.clearScreen();
    return {ScreenId::ArrestSequence};
  }
  if (state.sabotageOutcome == kNotNoticed.view()) {
    // Below the answer, on the offer screen.
    con.printText(language::tr(kPressEnter));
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
               {13, MSG("Noniin, nyt ollaan itse asiassa , jos haluat tuhota vihollisesi olet")},
               {14, MSG("oikeassa paikassa ! Sabotaasi maksaa 100mk.")},
           });
  con.locate(16, 1);
  // TRANSLATORS: the letters in "(k/e)" are the answers taken.
  const console::Text answer = con.inputText(language::tr(MSG("Miten ois? (k/e)")));
  if (language::isAnswer(answer, kYes)) return sabotageAttempt(con, state);
  return toStatus();
}

Next SabotageSuccess(console::Console& con, GameState& state) {
  openTradingPage(con, kSabotageHeading, kSabotageUnderline);
  content::printLines(con, {{13, MSG("Jihuu ! Tuhosit MyRonaldsin !!!!")}});
  con.pause(3);
  state.phase = GamePhase::CompetitorDestroyed;
  return toStatus();
}

Next NoMatchesScreen(console::Console& con, GameState&) {
  openTradingPage(con, kSabotageHeading, kSabotageUnderline);
  content::printLines(
      con, {
               {13, MSG("Haluaisit luultavasti mielenvikaisena polttaa oman kioskisi...")},
               {14, MSG("mutta siinä on yksi pikku ongelma, sinulla ei ole tulitikkuja joten")},
               {16, MSG("haaveesi kariutuu ikävällä tavalla.")},
               {17, ""},
               {18, kPressEnter},
           });
  con.pause(10);
  return toStatus();
}

}  // namespace game
