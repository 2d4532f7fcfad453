/*
 * Plays scripted visits to the bank and checks cash, bank balance and latest loan after each.
 * While the competitor is active the screen asks whether to repay; "k" takes the latest loan out
 * of the cash, and "k" and "e" both lead to the loan prompt. Once the competitor is destroyed
 * there is no question: the latest loan is collected first, then the prompt follows. A loan raises
 * the cash, lowers the balance by the same amount and replaces the latest loan, even when it is
 * zero.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/screens/trading_visit.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

// One visit: its phase, the lines typed, and the figures after it.
struct Visit {
  GamePhase phase;
  std::vector<std::string> lines;
  // Compared with exact equality, which works because the amounts are whole numbers that a float
  // holds exactly.
  float cash, bank, lastLoan;
};

struct Sequence {
  const char* name;
  float cash, bank, lastLoan;  // before the first visit
  std::vector<Visit> visits;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

class BankSequence : public testing::TestWithParam<Sequence> {};

TEST_P(BankSequence, FiguresAfterEachVisit) {
  const Sequence& seq = GetParam();
  // One state lives through the whole sequence, so each visit starts from the figures the last one
  // left; only the phase is set anew.
  GameState state = keskiState();
  state.cash = seq.cash;
  state.bank = seq.bank;
  state.lastLoan = seq.lastLoan;
  for (std::size_t i = 0; i < seq.visits.size(); ++i) {
    const Visit& v = seq.visits[i];
    SCOPED_TRACE("visit " + std::to_string(i + 1));
    state.phase = v.phase;
    // A fresh platform for each visit keeps leftover keys of one script from feeding the next.
    ScriptedPlatform p;
    EXPECT_TRUE(isPlainStatus(visit(p, state, game::BankScreen, v.lines)));
    EXPECT_EQ(p.pendingEvents(), 0u);  // every line was asked for
    EXPECT_EQ(state.cash, v.cash);
    EXPECT_EQ(state.bank, v.bank);
    EXPECT_EQ(state.lastLoan, v.lastLoan);
    EXPECT_EQ(state.phase, v.phase);
  }
}

// In BorrowTwiceThenRepayTheLatestOnly, loans of 100 and 50 bring cash to 650 and the balance to
// -150. The repayment takes back just the 50, giving 600 and -100, and the older debt stays with
// no latest loan to repay. The names become part of the test names, so they must be unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Visits, BankSequence,
    testing::Values(
        Sequence{"FirstVisitRepaysNothing", 500, 0, 0, {{kActive, {"k", "0"}, 500, 0, 0}}},
        Sequence{"BorrowThenRepay",
                 500,
                 0,
                 0,
                 {{kActive, {"e", "100"}, 600, -100, 100}, {kActive, {"k", "0"}, 500, 0, 0}}},
        Sequence{"BorrowTwiceThenRepayTheLatestOnly",
                 500,
                 0,
                 0,
                 {{kActive, {"e", "100"}, 600, -100, 100},
                  {kActive, {"e", "50"}, 650, -150, 50},
                  {kActive, {"k", "0"}, 600, -100, 0}}},
        Sequence{"NoThenZeroForgetsTheDebt",
                 500,
                 0,
                 0,
                 {{kActive, {"e", "100"}, 600, -100, 100},
                  {kActive, {"e", "0"}, 600, -100, 0},
                  {kActive, {"k", "0"}, 600, -100, 0}}},
        Sequence{"RepayThenZero",
                 500,
                 0,
                 0,
                 {{kActive, {"e", "100"}, 600, -100, 100},
                  {kActive, {"k", "0"}, 500, 0, 0},
                  {kActive, {"k", "0"}, 500, 0, 0}}},
        Sequence{"NegativeLoanIsADepositGivenBackByTheRepayment",
                 500,
                 0,
                 0,
                 {{kActive, {"e", "-50"}, 450, 50, -50}, {kActive, {"k", "0"}, 500, 0, 0}}},
        Sequence{"RepaymentBeyondTheCashInHand", 40, -100, 100, {{kActive, {"k", "0"}, -60, 0, 0}}},
        Sequence{"EmptyLoanLineBorrowsZero", 600, -100, 100, {{kActive, {"e", ""}, 600, -100, 0}}},
        Sequence{"CompetitorDestroyedCollectsOnEveryVisit",
                 500,
                 0,
                 0,
                 {{kDestroyed, {"100"}, 600, -100, 100},
                  {kDestroyed, {"100"}, 600, -100, 100},
                  {kDestroyed, {"0"}, 500, 0, 0},
                  {kDestroyed, {"-20"}, 480, 20, -20}}},
        Sequence{"LoanCarriesIntoCompetitorDestroyed",
                 500,
                 0,
                 0,
                 {{kActive, {"e", "100"}, 600, -100, 100}, {kDestroyed, {"30"}, 530, -30, 30}}}),
    [](const auto& param) { return std::string(param.param.name); });

// 600 mk in hand and 100 owed to the bank, of which `lastLoan` was the last
// loan.
GameState inDebt(GamePhase phase = kActive, float lastLoan = 100) {
  GameState state = keskiState(phase);
  state.cash = 600;
  state.bank = -100;
  state.lastLoan = lastLoan;
  return state;
}

// Any answer but "k" or "e" leaves at once: the loan that the script would
// type next is never asked for.
TEST(BankScreen, OtherAnswersLeaveWithoutALoanPromptOrAnyChange) {
  // The match is exact and in lower case: "K" leaves, and so does "kylla", although it begins with
  // the right letter.
  for (const char* answer : {"K", "E", "kylla", "ei", "", "x"}) {
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    GameState state = inDebt();
    ScriptedPlatform p;
    EXPECT_TRUE(isPlainStatus(visit(p, state, game::BankScreen, {answer, "70"})));
    EXPECT_EQ(p.pendingEvents(), 3u);  // "7", "0", Enter
    EXPECT_EQ(state.cash, 600);
    EXPECT_EQ(state.bank, -100);
    EXPECT_EQ(state.lastLoan, 100);
    EXPECT_EQ(rowText(p.screen(), 10), "");  // cleared for the status screen
  }
}

// Every printed or typed cell of rows 10 to 15 has `color`.
void expectBodyColor(const console::Screen& screen, int color) {
  for (int row = 10; row <= 15; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& c = screen.at(row, col);
      // Blanks are skipped, as their colour does not show.
      if (c.ch != ' ') {
        EXPECT_EQ(c.color, color) << "row " << row << " col " << col;
      }
    }
  }
}

TEST(BankScreen, QuestionScreenInLightGrey) {
  GameState state = keskiState();
  ScriptedPlatform p;
  // With nothing typed the visit yields no status, and the question is still on the screen to be
  // checked.
  EXPECT_FALSE(visit(p, state, game::BankScreen, {}).has_value());
  EXPECT_EQ(rowText(p.screen(), 13), "Haluatko maksaa velkasi? (k/e)?");
  expectBodyColor(p.screen(), 7);
  expectGolden("bank_question", snapshot(p.screen()));
}

TEST(BankScreen, CompetitorActiveLoanScreenStaysInTheBannersLightRed) {
  GameState state = inDebt();
  ScriptedPlatform p;
  visit(p, state, game::BankScreen, {"e", "150"});
  // The figure is the balance before the new loan: -100, although 150 is typed two rows below.
  EXPECT_EQ(rowText(p.screen(), 13), "Sinulla on -100  velkaa.");
  EXPECT_EQ(rowText(p.screen(), 15), "Kuinka paljon otat velkaa?? 150");
  expectBodyColor(p.screen(), 12);
  expectGolden("bank_loan", snapshot(p.screen()));
}

TEST(BankScreen, LoanScreenAfterARepaymentShowsTheFigureAlreadyRepaid) {
  GameState state = inDebt();
  ScriptedPlatform p;
  visit(p, state, game::BankScreen, {"k", "0"});
  // The repayment of 100 is booked before the prompt is drawn, so the balance of -100 already
  // reads 0.
  EXPECT_EQ(rowText(p.screen(), 13), "Sinulla on  0  velkaa.");
}

TEST(BankScreen, CompetitorDestroyedShowsTheFigureAfterTheCollectionInLightGrey) {
  // With a latest loan of 50 out of a debt of 100, the collection leaves -50, which tells the
  // figure apart from both the old balance and zero.
  GameState state = inDebt(kDestroyed, 50);
  ScriptedPlatform p;
  visit(p, state, game::BankScreen, {"150"});
  EXPECT_EQ(rowText(p.screen(), 13), "Sinulla on -50  velkaa .");
  expectBodyColor(p.screen(), 7);
  expectGolden("bank_competitor_destroyed", snapshot(p.screen()));
}

}  // namespace
}  // namespace grilli::test
