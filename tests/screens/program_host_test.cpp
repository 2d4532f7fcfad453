// The game's programs in one process: the launcher hands the screen to the
// level it starts, the command interpreter runs the player and returns, and
// anything else gets the interpreter's message.
#include "web/game_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"

namespace {

using grilli::test::rowText;
using grilli::test::screenText;
using grilli::test::ScriptedPlatform;
using grilli::test::ScriptExhausted;

// The player reads its animations from the current directory, as on the web
// page, where the files lie beside the module.
class ProgramHostTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(GRILLI_GAME_DIR);
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  // Runs `file` on a host over `p` until the script runs out; the exit
  // status, or -1 when the script ran out first.
  static int run(ScriptedPlatform& p, const std::string& file) {
    web::ProgramHost host = web::gameHost(p);
    try {
      return host.run(file);
    } catch (const ScriptExhausted&) {
      return -1;
    }
  }

 private:
  std::filesystem::path saved_;
};

TEST_F(ProgramHostTest, TheLauncherStartsTheChosenLevelOnTheSameScreen) {
  ScriptedPlatform p;
  p.key("x").key("x").key("2");
  EXPECT_EQ(run(p, "launcher"), -1);
  EXPECT_EQ(rowText(p.screen(), 12),
            "Rahnulia kädessä =  500                     3. Ostat Ökä - Colaa");
  // The animation ran through the command interpreter; nothing else did.
  EXPECT_TRUE(p.commands.empty());
  EXPECT_TRUE(p.execs.empty());
}

TEST_F(ProgramHostTest, TheNextProgramFindsTheScreenAndTheCursorAsTheLastLeftThem) {
  ScriptedPlatform p;
  const std::vector<web::HostedProgram> programs = {
      {"eka",
       {"EKA"},
       [](console::Console& con) {
         con.locate(3, 5);
         con.setColor(12);
         con.printText("eka", false);
         con.runProgram("toka");
       }},
      {"toka", {"TOKA"}, [](console::Console& con) { con.printText("toka", false); }},
  };
  web::ProgramHost host(p, programs, "play", nullptr);
  EXPECT_EQ(host.run("eka"), 0);
  EXPECT_EQ(rowText(p.screen(), 3), "    ekatoka");
  // The colour starts at 7 in every program.
  EXPECT_EQ(p.screen().at(3, 5).color, 12);
  EXPECT_EQ(p.screen().at(3, 8).color, 7);
}

// The keyboard buffer is the machine's: what one program read and did not
// take waits for the next, whether that one takes its place or is the
// program that ran it through the command interpreter. (Keys that a program
// holds when it runs a command stay its own.)
TEST_F(ProgramHostTest, KeysAProgramLeavesWaitForTheNextOne) {
  const auto takeOneKey = [](console::Console& con) {
    while (con.pollKey().empty()) {
    }
  };
  const auto printKeys = [](console::Console& con) {
    for (console::Text k; !(k = con.pollKey()).empty();) con.printText(k, false);
  };
  ScriptedPlatform p;
  // The rest all at once while the command runs, so that it finds them in
  // one look.
  p.key("a").key("b", 1.0).key("c", 0).key("d", 0).key("e", 0);
  const std::vector<web::HostedProgram> programs = {
      {"eka",
       {"EKA"},
       [&](console::Console& con) {
         takeOneKey(con);
         con.runCommand("play");
         con.printText("eka:", false);
         takeOneKey(con);
         con.runProgram("toka");
       }},
      {"toka",
       {"TOKA"},
       [&](console::Console& con) {
         con.printText("toka:", false);
         printKeys(con);
       }},
  };
  web::ProgramHost host(p, programs, "play", [&](web::ProgramHost& h, const auto&) {
    h.runOnScreen({"PLAY"}, takeOneKey);
    return std::string();
  });
  EXPECT_EQ(host.run("eka"), 0);
  // a for eka, b for the command, c for eka again, d and e for toka.
  EXPECT_EQ(rowText(p.screen(), 1), "eka:toka:de");
}

TEST_F(ProgramHostTest, ALevelStartsByItsFileName) {
  for (const auto& [file, cash] : {std::pair{"helppo.PEL", "750"}, {"vaikea.PEL", "250"}}) {
    ScriptedPlatform p;
    EXPECT_EQ(run(p, file), -1);
    EXPECT_NE(rowText(p.screen(), 12).find(std::string("=  ") + cash + " "), std::string::npos)
        << file;
  }
}

TEST_F(ProgramHostTest, ThePlayerRunsOnTheCallersScreenAndReturns) {
  ScriptedPlatform p;
  p.recordFrames = true;
  // The key ends the animation; the rules follow in the launcher.
  p.key("x", 1.0);
  EXPECT_EQ(run(p, "launcher"), -1);
  ASSERT_GE(p.frames.size(), 2u);
  // Its frames came first, then the launcher's rules.
  EXPECT_EQ(screenText(p.frames.front()).find("Ossin Grillikoju v1.5"), std::string::npos);
  EXPECT_EQ(rowText(p.screen(), 1).rfind("Ossin Grillikoju v1.5 Tehnyt : ", 0), 0u);
}

TEST_F(ProgramHostTest, TheDayRunsItsAnimationAndGoesOnWithTheReport) {
  ScriptedPlatform p;
  p.key("9").key("x", 1.0);
  EXPECT_EQ(run(p, "keski.PEL"), -1);
  EXPECT_EQ(rowText(p.screen(), 1), "               NAKKIEN MYYNIN VALVONTA");
}

TEST_F(ProgramHostTest, AProgramFileItDoesNotKnowIsFileNotFound) {
  // The launcher checks its level's file before it ends; the host is asked
  // for a program it does not hold.
  ScriptedPlatform p;
  web::ProgramHost host = web::gameHost(p);
  EXPECT_EQ(host.checkProgram("keski.PEL"), console::ExecStatus::Ok);
  EXPECT_EQ(host.checkProgram("KESKI.PEL"), console::ExecStatus::NotFound);
  EXPECT_EQ(host.checkProgram("play"), console::ExecStatus::NotFound);
}

// The frame that the command interpreter's message was shown in, if any.
const console::Screen* frameWith(const ScriptedPlatform& p, const std::string& text) {
  for (const console::Screen& s : p.frames) {
    if (screenText(s).find(text) != std::string::npos) return &s;
  }
  return nullptr;
}

TEST_F(ProgramHostTest, AnotherCommandGetsTheInterpretersMessageAtTheCursor) {
  ScriptedPlatform p;
  p.recordFrames = true;
  web::ProgramHost host = web::gameHost(p);
  host.runOnScreen({"TEST"}, [](console::Console& con) {
    con.locate(5, 1);
    con.printText("before");
    con.runCommand("dir /w");
  });
  const console::Screen* shown = frameWith(p, std::string(web::kBadCommand));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(rowText(*shown, 5), "before");
  EXPECT_EQ(rowText(*shown, 6), std::string(web::kBadCommand));
}

TEST_F(ProgramHostTest, AnUnknownStartingProgramGetsTheSameMessage) {
  ScriptedPlatform p;
  EXPECT_EQ(run(p, "peli.exe"), 1);
  EXPECT_EQ(rowText(p.screen(), 1), std::string(web::kBadCommand));
}

TEST_F(ProgramHostTest, APlayerThatCannotReadItsFileSaysSoOnTheScreen) {
  ScriptedPlatform p;
  p.recordFrames = true;
  web::ProgramHost host = web::gameHost(p);
  host.runOnScreen({"TEST"}, [](console::Console& con) { con.runCommand("play puuttuu.anm"); });
  const console::Screen* shown = frameWith(p, "play: puuttuu.anm");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(rowText(*shown, 1), "play: puuttuu.anm: tiedostoa ei löydy");
}

}  // namespace
