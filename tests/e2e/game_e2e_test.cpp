// A game program end to end in a real terminal (tmux), started far from its
// own directory: its first screen, the credits it leaves behind after Esc,
// a won game printed through a stand-in print queue and through CUPS, the
// same in English from the launcher on, and keys typed ahead through the
// day's animation.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/cups_scheduler.h"
#include "tests/e2e/loopback_printer.h"
#include "tests/e2e/program_terminal.h"
#include "tests/support/test_files.h"

#ifndef GRILLI_GAME_DIR
#error "GRILLI_GAME_DIR must name the game directory"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kGameDir = GRILLI_GAME_DIR;

class GameTerminal : public ProgramTerminal {
 protected:
  GameTerminal() : ProgramTerminal("grilli-game") {
    // A print queue of our own: lp copies its job into a file.
    fs::create_directory(dir_ / "bin");
    writeScript(dir_ / "bin" / "lp", "cat > " + shellQuote((dir_ / "job").string()));
  }

  // From the first screen: a loan that puts the goal in hand, a day that
  // wins, and the printed copy asked for; until the game has ended.
  void winAndPrint() {
    ASSERT_TRUE(waitFor("Valintasi")) << joined(session_->screen());
    session_->keys({"8"});
    ASSERT_TRUE(waitFor("Haluatko maksaa velkasi? (k/e)?")) << joined(session_->screen());
    session_->type("e");
    session_->keys({"Enter"});
    ASSERT_TRUE(waitFor("Kuinka paljon otat velkaa??")) << joined(session_->screen());
    session_->type("2000");
    session_->keys({"Enter"});
    ASSERT_TRUE(waitFor("Rahnulia pankissa = -2000")) << joined(session_->screen());
    session_->keys({"9"});
    // A key ends the day's animation, another the sales report.
    for (int i = 0; i < 100 && !waitFor("NAKKIEN MYYNIN VALVONTA", 0.1); ++i) session_->keys({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session_->keys({"x"});
    ASSERT_TRUE(waitFor("!-! ONNITTELUT !-!")) << joined(session_->screen());
    session_->type("1");
    session_->keys({"Enter"});
    ASSERT_TRUE(waitFor("Varmista että printterissäsi on virta ja paperia!"))
        << joined(session_->screen());
    session_->keys({"x"});
    ASSERT_TRUE(waitFor("EXIT=0")) << joined(session_->screen());
  }

  static void expectReport(const std::string& job) {
    EXPECT_EQ(job.rfind("\r\n  Ossin grillikoju v1.5\r\n  =-=-=-=-=-=-=-=-=-=-=\r\n\r\n", 0), 0u)
        << job;
    EXPECT_NE(job.find("\r\n  Jäitä jäi jäljelle                    = "), std::string::npos) << job;
    EXPECT_NE(job.find("\r\n  Velkaa pankista   = -2000 mk\r\n"), std::string::npos) << job;
    EXPECT_NE(
        job.find("\r\nLähetä palautetta ja muuta postia osoitteeseen : palaute@example.org\r\n"),
        std::string::npos)
        << job;
  }

  void start(const std::string& program) {
    startProgram("PATH=" + shellQuote((dir_ / "bin").string()) + ":\"$PATH\" " +
                     shellQuote(kGameDir + "/" + program),
                 TmuxSession::Options{80, 25, "/"});
  }
};

// GRILLI_LANGUAGE=en for the launcher: its animation, its rules and its
// menu in English, then the level it starts, which inherits the choice, to
// the win and the English report on the printer.
TEST_F(GameTerminal, TheLauncherTheGameAndThePrinterInEnglish) {
  startProgram("GRILLI_LANGUAGE=en PATH=" + shellQuote((dir_ / "bin").string()) + ":\"$PATH\" " +
                   shellQuote(kGameDir + "/launcher"),
               TmuxSession::Options{80, 25, "/"});
  ASSERT_TRUE(waitFor("Good morning! Ossin Grillikoju opens its hatch."))
      << joined(session_->screen());
  ASSERT_TRUE(waitFor("At Ossin Grillikoju your task is to reach the magic limit of 1500mk."))
      << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor("Go on, choose the difficulty level.")) << joined(session_->screen());
  session_->keys({"1"});
  ASSERT_TRUE(waitFor("Your choice")) << joined(session_->screen());
  EXPECT_EQ(session_->row(12), "Dough in hand =  750                        3. Buy Ökä - Cola");
  session_->keys({"8"});
  ASSERT_TRUE(waitFor("Do you want to pay your debt? (y/n)?")) << joined(session_->screen());
  session_->type("n");
  session_->keys({"Enter"});
  ASSERT_TRUE(waitFor("How much debt do you take??")) << joined(session_->screen());
  session_->type("2000");
  session_->keys({"Enter"});
  ASSERT_TRUE(waitFor("Dough in the bank = -2000")) << joined(session_->screen());
  session_->keys({"9"});
  for (int i = 0; i < 100 && !waitFor("HOT DOG SALES MONITORING", 0.1); ++i) session_->keys({"x"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session_->keys({"x"});
  ASSERT_TRUE(waitFor("!-! CONGRATULATIONS !-!")) << joined(session_->screen());
  session_->type("1");
  session_->keys({"Enter"});
  ASSERT_TRUE(waitFor("Make sure that your printer has power and paper!"))
      << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor("EXIT=0")) << joined(session_->screen());
  const std::string job = readFile(dir_ / "job");
  EXPECT_EQ(job.rfind("\r\n  Ossin grillikoju v1.5\r\n  =-=-=-=-=-=-=-=-=-=-=\r\n\r\n", 0), 0u)
      << job;
  EXPECT_NE(job.find("\r\n  Ice left over                         = "), std::string::npos) << job;
  EXPECT_NE(job.find("\r\n  Debt from the bank = -2000 mk\r\n"), std::string::npos) << job;
  EXPECT_NE(job.find("\r\nSend feedback and other mail to the address : palaute@example.org\r\n"),
            std::string::npos)
      << job;
  EXPECT_EQ(job.find("jäljelle"), std::string::npos) << job;
}

TEST_F(GameTerminal, EscAtTheFirstScreenLeavesTheCreditsWithThePromptBelow) {
  start("vaikea.PEL");
  ASSERT_TRUE(waitFor("Valintasi")) << joined(session_->screen());
  EXPECT_EQ(session_->row(12), "Rahnulia kädessä =  250                     3. Ostat Ökä - Colaa");
  session_->keys({"Escape"});
  ASSERT_TRUE(waitFor("EXIT=0")) << joined(session_->screen());
  const auto rows = session_->screen();
  EXPECT_EQ(rowOf(rows, "Tehnyt     : "), 1) << joined(rows);
  EXPECT_EQ(rowOf(rows, "Hyviä jatkoja toivoo Grillitiimi"), 12) << joined(rows);
  EXPECT_EQ(rowOf(rows, "EXIT=0"), 13) << joined(rows);
}

TEST_F(GameTerminal, AWonGameIsPrintedThroughThePrintQueue) {
  start("helppo.PEL");
  winAndPrint();
  if (HasFatalFailure()) return;
  expectReport(readFile(dir_ / "job"));
}

// The same report through CUPS: lp hands it to a scheduler of the test's own,
// whose raw queue sends it to a printer on the loopback interface. The lp the
// game finds keeps a copy of what the game gave it on the way.
TEST_F(GameTerminal, AWonGameReachesARealPrinterAsTheGameSentIt) {
  const std::string lp = cupsProgram("lp");
  ASSERT_FALSE(lp.empty()) << "lp is missing (Debian's package cups-client)";
  LoopbackPrinter printer;
  std::unique_ptr<CupsScheduler> cups;
  try {
    cups = std::make_unique<CupsScheduler>();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  ASSERT_EQ(cups->addRawQueue("grilli", printer.port()), "") << cups->log();
  ASSERT_EQ(cups->admin({"lpadmin", "-d", "grilli"}), "");
  writeScript(dir_ / "bin" / "lp",
              "tee " + shellQuote((dir_ / "job").string()) + " | " + shellQuote(lp) + " \"$@\"");
  start("helppo.PEL");
  winAndPrint();
  if (HasFatalFailure()) return;
  const std::optional<std::string> job = printer.nextJob(20);
  ASSERT_TRUE(job.has_value()) << cups->log();
  expectReport(*job);
  EXPECT_EQ(*job, readFile(dir_ / "job"));
}

// The keys typed while the animation player runs that it does not take wait
// for the game: the first ends the animation, the next the day's report, and
// the last two open the purchase of hot dogs and type its answer. Typed all at
// once, at the animation's start and further into it.
class TypeAheadThroughTheAnimation : public GameTerminal,
                                     public testing::WithParamInterface<double> {};

TEST_P(TypeAheadThroughTheAnimation, KeysTheAnimationDidNotTakeWaitForTheGame) {
  start("vaikea.PEL");
  ASSERT_TRUE(waitFor("Valintasi")) << joined(session_->screen());
  session_->keys({"9"}, 0);
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    return rowOf(rows, "Valintasi") == 0;
  })) << joined(session_->screen());
  std::this_thread::sleep_for(std::chrono::duration<double>(GetParam()));
  session_->type("xx25");
  ASSERT_TRUE(waitFor("Kunka monta nakkia ostat ?? 5")) << joined(session_->screen());
  const auto rows = session_->screen();
  EXPECT_EQ(rowOf(rows, "NAKKIEN MYYNIN VALVONTA"), 0) << joined(rows);
}

INSTANTIATE_TEST_SUITE_P(Delays, TypeAheadThroughTheAnimation, testing::Values(0.0, 0.4, 1.5));

}  // namespace
}  // namespace e2e
