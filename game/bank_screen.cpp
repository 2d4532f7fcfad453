// Menu key 8: the bank lends any amount without interest and takes back the
// latest loan, on request while the competitor is active and on every visit
// once it is destroyed.
#include "game/screens.h"
#include "game/trading_page.h"

namespace game {

namespace {

constexpr std::string_view kHeading = "Pankki";
constexpr std::string_view kUnderline = hyphens(6);
constexpr std::string_view kYouHave = "Sinulla on ";
constexpr std::string_view kNewLoan = "Kuinka paljon otat velkaa?";

void repayLastLoan(GameState& state) {
  state.cash -= state.lastLoan;
  state.bank += state.lastLoan;
}

// Shows the bank figure, then books the amount typed as the new loan, which
// the next repayment takes back.
void offerLoan(console::Console& con, GameState& state, std::string_view debtEnd) {
  con.locate(13, 1);
  con.printText(kYouHave, false);
  con.printNumber(state.bank, false);
  con.printText(debtEnd);
  con.locate(15, 1);
  state.lastLoan = con.inputNumber(kNewLoan);
  state.cash += state.lastLoan;
  state.bank -= state.lastLoan;
}

Next visitWithQuestion(console::Console& con, GameState& state) {
  openTradingPage(con, kHeading, kUnderline);
  con.locate(13, 1);
  const console::Text answer = con.inputText("Haluatko maksaa velkasi? (k/e)");
  if (answer == "k") {
    repayLastLoan(state);
  } else if (answer != "e") {
    con.clearScreen();
    return toStatus();
  }
  // The loan screen keeps the colour the banner ends in.
  openTradingPage(con, kHeading, kUnderline, PageColor::Banner);
  offerLoan(con, state, " velkaa.");
  return toStatus();
}

Next visitWithCollection(console::Console& con, GameState& state) {
  openTradingPage(con, kHeading, kUnderline);
  repayLastLoan(state);
  offerLoan(con, state, " velkaa .");
  return toStatus();
}

}  // namespace

Next BankScreen(console::Console& con, GameState& state) {
  return state.phase == GamePhase::CompetitorActive ? visitWithQuestion(con, state)
                                                    : visitWithCollection(con, state);
}

}  // namespace game
