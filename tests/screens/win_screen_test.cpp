/*
 * Runs the win screen on a scripted platform and checks the inventory it shows, the answer it
 * takes and the report it prints. The answer and any later key are queued before the run, because
 * the screen reads them while it runs. An answer of 1 leads to the printer notice, a key and then
 * the report; the other answers tried lead to the thanks screen. A screen still waiting when the
 * input is used up shows as exhausted().
 */
#include <gtest/gtest.h>

#include <string>

#include "content/credits.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

// The figures differ in form to exercise the number output: a fraction, negatives, a zero, a small
// whole number and one of seven digits.
GameState wonState(GamePhase phase) {
  GameState state = keskiState(phase);
  state.cash = 1734.5f;
  state.bank = -200;
  state.hotDogs = -13;
  state.colas = 4;
  state.condimentPacks = 0;
  state.napkins = 2.5f;
  state.iceCubes = 1234567;
  return state;
}

// The win screen with the given answer typed at its question.
ScriptedRun win(ScriptedPlatform& p, GameState& state, const std::string& answer) {
  p.idleLimit = 5;
  p.line(answer, 0.5);
  return runScripted(p, [&](Console& con) { game::WinScreen(con, state); }, {"KESKI"});
}

TEST(WinScreen, ShowsTheInventoryInBothPhases) {
  GameState a = wonState(GamePhase::CompetitorActive);
  ScriptedPlatform pa;
  // No answer is queued, so the run stops with the question still open and the snapshot holds the
  // inventory.
  pa.idleLimit = 5;
  runScripted(pa, [&](Console& con) { game::WinScreen(con, a); });
  expectGolden("win_screen", snapshot(pa.screen()));
  EXPECT_EQ(rowText(pa.screen(), 3), "   Olet tienannut 1500 markkaa!!!!!");  // not the real amount
  EXPECT_EQ(rowText(pa.screen(), 7), "Nakkeja jäi jäljelle                  = -13");
  EXPECT_EQ(rowText(pa.screen(), 13), "Rahnulia jäi pankkiin = -200 mk");
  EXPECT_EQ(rowText(pa.screen(), 14), "Rahnulia jäi käteen   =  1734.5 mk");
  // 1734.5 - (-200) = 1934.5: the bank figure is subtracted, so a negative one raises the sum.
  EXPECT_EQ(rowText(pa.screen(), 17), "ilman (mahdollista) velkaa rahnulia jäi... 1934.5 mk");

  // CompetitorDestroyed ends the bank and net figures with a full stop.
  GameState b = wonState(GamePhase::CompetitorDestroyed);
  ScriptedPlatform pb;
  pb.idleLimit = 5;
  runScripted(pb, [&](Console& con) { game::WinScreen(con, b); });
  expectGolden("win_screen_competitor_destroyed", snapshot(pb.screen()));
  EXPECT_EQ(rowText(pb.screen(), 13), "Rahnulia jäi pankkiin = -200 mk.");
  EXPECT_EQ(rowText(pb.screen(), 14), "Rahnulia jäi käteen   =  1734.5 mk");
  EXPECT_EQ(rowText(pb.screen(), 17), "ilman (mahdollista) velkaa rahnulia jäi... 1934.5 mk.");
  // Rows 13 and 17 are checked above; the other rows must not depend on the phase.
  for (int row = 1; row <= 25; ++row) {
    if (row != 13 && row != 17) {
      EXPECT_EQ(rowText(pa.screen(), row), rowText(pb.screen(), row)) << row;
    }
  }
}

TEST(WinScreen, NetCashIsCashLessTheBankFigure) {
  const std::pair<float, const char*> cases[] = {
      {0, " 1500 mk"}, {-200, " 1700 mk"}, {200, " 1300 mk"}, {1500, " 0 mk"}, {2000, "-500 mk"}};
  for (auto [bank, shown] : cases) {
    GameState state = game::startingState(game::kHelppo);
    // Cash stays the same, so the shown sum follows the bank figure alone: 1500 - 200 = 1300, and
    // 1500 - 2000 = -500, where the minus takes the place of the leading space.
    state.cash = 1500;
    state.bank = bank;
    ScriptedPlatform p;
    p.idleLimit = 1;
    runScripted(p, [&](Console& con) { game::WinScreen(con, state); });
    EXPECT_EQ(rowText(p.screen(), 17),
              std::string("ilman (mahdollista) velkaa rahnulia jäi...") + shown)
        << bank;
  }
}

TEST(WinScreen, AnythingButOneThanksThePlayerAndEndsAtOnce) {
  // "01" has the value 1 and " 1 x" contains a 1, yet neither may print: the answer is not judged
  // by its numeric value.
  for (const std::string answer : {"", "01", "11", "k", " 1 x"}) {
    GameState state = wonState(GamePhase::CompetitorActive);
    ScriptedPlatform p;
    const ScriptedRun run = win(p, state, answer);
    EXPECT_EQ(run.status, 0) << answer;  // no key awaited after the answer
    EXPECT_EQ(p.printed, "") << answer;
    EXPECT_EQ(rowText(p.screen(), 1), "Kiitos kun pelasit Ossin Grillikoju v1.5-peliä.") << answer;
  }
  // The other phase, with the whole thanks screen held against the golden file.
  GameState state = wonState(GamePhase::CompetitorDestroyed);
  ScriptedPlatform p;
  win(p, state, "");
  expectGolden("thanks_screen", snapshot(p.screen()));
  EXPECT_EQ(rowText(p.screen(), 3), "Julkaissut : " + std::string(content::credits::publisherName));
  EXPECT_EQ(rowText(p.screen(), 6),
            "Kopiontioikeudet : " + std::string(content::credits::authorName));
}

// What the printer gets, line for line, for the inventory of `wonState`.
std::string expectedReport() {
  const std::string year(content::credits::creditYear);
  // These are CP437 bytes, \x84 for ä and \x99 for Ö, compared one by one with the padding
  // included. A hex escape takes in every hex digit after it, so a text with a letter a to f right
  // behind one has to be split into two literals.
  const std::string lines[] = {
      "",
      "  Ossin grillikoju v1.5",
      "  =-=-=-=-=-=-=-=-=-=-=",
      "",
      "  Julkaissut : " + std::string(content::credits::publisherName) + ", " + year + ".",
      "  Tehnyt : " + std::string(content::credits::authorName) + " " + year + ".",
      "",
      "  Nakkeja j\x84i j\x84lelle                   = -13 ",
      "  \x99k\x84 - Colaa j\x84i j\x84ljelle              =  4 ",
      "  Maustepaketteja j\x84i j\x84ljelle          =  0 ",
      "  Serviettej\x84 j\x84i j\x84ljelle              =  2.5 ",
      "  J\x84it\x84 j\x84i j\x84ljelle                    =  1234567 ",
      "",
      "  Rahaa j\x84i k\x84teen  =  1734.5 mk",
      "  Velkaa pankista   = -200 mk",
      "  Yhteens\x84 =  1934.5 mk",
      "",
      "  Toivottavasti sinulla oli hauskaa!!!!!!!!!!",
      "",
      "L\x84het\x84 palautetta ja muuta postia osoitteeseen : " +
          std::string(content::credits::feedbackAddress),
  };
  std::string bytes;
  // The last line gets its CR LF too.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(WinScreen, OnePrintsTheReportAfterTheNoticeAndAKey) {
  for (GamePhase phase : {GamePhase::CompetitorActive, GamePhase::CompetitorDestroyed}) {
    GameState state = wonState(phase);
    ScriptedPlatform p;
    p.line("1", 0.5);
    // The length is given because the key's code starts with NUL, where a plain C string would
    // end.
    p.key(std::string("\0\x3b", 2), 4.0);  // any key, an extended one too
    p.idleLimit = 5;
    const auto run = runScripted(p, [&](Console& con) { game::WinScreen(con, state); });
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(p.printerFinished);
    // The report has "mk" on every money line in both phases.
    EXPECT_EQ(p.printed, expectedReport());
    // Nothing more is shown after the notice.
    expectGolden("printer_notice", snapshot(p.screen()));
    EXPECT_EQ(rowText(p.screen(), 1), "");
    EXPECT_EQ(rowText(p.screen(), 2), "Varmista että printterissäsi on virta ja paperia!");
  }
}

TEST(WinScreen, TheReportWaitsForTheKeyAfterTheNotice) {
  GameState state = wonState(GamePhase::CompetitorActive);
  ScriptedPlatform p;
  // win() queues the answer alone, with no key for the notice, so nothing may have reached the
  // printer.
  const ScriptedRun run = win(p, state, "1");
  EXPECT_TRUE(run.exhausted());  // still waiting at the notice
  EXPECT_EQ(p.printed, "");
  EXPECT_EQ(rowText(p.screen(), 2), "Varmista että printterissäsi on virta ja paperia!");
}

TEST(WinScreen, APrinterThatIsNotReadyEndsTheProgramWithItsError) {
  GameState state = wonState(GamePhase::CompetitorActive);
  ScriptedPlatform p;
  // The refusal comes only after the first space has left the notice, when the report is being
  // written.
  p.printerWriteStatus = console::PrinterStatus::NotReady;
  p.line("1", 0.5);
  p.key(" ", 1.0);
  p.key(" ", 3.0);  // for "Hit any key to return to system"
  const auto run = runScripted(p, [&](Console& con) { game::WinScreen(con, state); }, {"KESKI"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(grilli::test::screenText(p.screen()).find("Device timeout in module KESKI"),
            std::string::npos);
}

}  // namespace
}  // namespace grilli::test
