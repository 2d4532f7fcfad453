// Menu key 8: the bank lends any amount without interest and takes back the
// latest loan, on request while the competitor is active and on every visit
// once it is destroyed.
#include "game/screens.h"
#include "game/trading_page.h"
#include "language/catalogue.h"

namespace game {

namespace {

using language::tr;

constexpr std::string_view kHeading = MSG("Pankki");
constexpr std::string_view kUnderline = hyphens(6);
// TRANSLATORS: the bank figure stands between these two: "Sinulla on -200 velkaa."
// (you have -200 of debt).
constexpr std::string_view kYouHave = MSG("Sinulla on ");
constexpr std::string_view kDebtEnd = MSG(" velkaa.");
// TRANSLATORS: the same after the automatic collection, with its blank before
// the full stop.
constexpr std::string_view kDebtEndCollected = MSG(" velkaa .");
constexpr std::string_view kNewLoan = MSG("Kuinka paljon otat velkaa?");
// TRANSLATORS: the letters in the question's "(k/e)" are the answers taken.
constexpr std::string_view kPayDebt = MSG("Haluatko maksaa velkasi? (k/e)");
// TRANSLATORS: the answer yes, as typed at a question that offers "(k/e)":
// the first letter of the word yes (kyllä). The Finnish letter is taken in
// every language.
constexpr language::InContext kYes = MSG_CTX("the answer yes, typed", "k");
// TRANSLATORS: the answer no at such a question (ei).
constexpr language::InContext kNo = MSG_CTX("the answer no, typed", "e");

void repayLastLoan(GameState& state) {
  state.cash -= state.lastLoan;
  state.bank += state.lastLoan;
}

// Shows the bank figure, then books the amount typed as the new loan, which
// the next repayment takes back.
void offerLoan(console::Console& con, GameState& state, std::string_view debtEnd) {
  con.locate(13, 1);
  con.printText(tr(kYouHave), false);
  con.printNumber(state.bank, false);
  con.printText(tr(debtEnd));
  con.locate(15, 1);
  state.lastLoan = con.inputNumber(tr(kNewLoan));
  state.cash += state.lastLoan;
  state.bank -= state.lastLoan;
}

Next visitWithQuestion(console::Console& con, GameState& state) {
  openTradingPage(con, kHeading, kUnderline);
  con.locate(13, 1);
  const console::Text answer = con.inputText(tr(kPayDebt));
  if (language::isAnswer(answer, kYes)) {
    repayLastLoan(state);
  } else if (!language::isAnswer(answer, kNo)) {
    con.clearScreen();
    return toStatus();
  }
  // The loan screen keeps the colour the banner ends in.
  openTradingPage(con, kHeading, kUnderline, PageColor::Banner);
  offerLoan(con, state, kDebtEnd);
  return toStatus();
}

Next visitWithCollection(console::Console& con, GameState& state) {
  openTradingPage(con, kHeading, kUnderline);
  repayLastLoan(state);
  offerLoan(con, state, kDebtEndCollected);
  return toStatus();
}

}  // namespace

Next BankScreen(console::Console& con, GameState& state) {
  return state.phase == GamePhase::CompetitorActive ? visitWithQuestion(con, state)
                                                    : visitWithCollection(con, state);
}

}  // namespace game
