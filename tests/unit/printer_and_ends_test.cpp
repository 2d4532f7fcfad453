/*
 * Runs small console programs, given as lambdas, to their end through runScripted on a
 * ScriptedPlatform, then checks what they leave behind. Keys, Breaks and device results are
 * scripted before the run, because the program reads them from the platform while its clock
 * advances. A normal end gives status 0, a run-time error 1 and a Break 130. Errors and Breaks
 * also write on the screen and wait for a key, so their scripts end with a late one. The last test
 * looks at the DAC ports from inside a program instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/support/run_scripted.h"
#include "tests/support/snapshot.h"

namespace grilli::test {
namespace {

using console::Console;
using console::PrinterStatus;

TEST(Printer, FormatsLikeTheScreenWithCrLfAndWidth80) {
  ScriptedPlatform p;
  const auto run = runScripted(p, [&](Console& con) {
    // An empty text still ends its line, which gives the first "\r\n" of the expected output.
    con.printerText("");
    con.printerText("  Rahaa = ", false);
    // A number brings a blank for its sign and one after it: " 1500 " follows "= ", so two blanks
    // stand before the digits and one before "mk".
    con.printerNumber(1500, false);
    con.printerText("mk");
    con.printerText(std::string(78, 'x'), false);
    // The 78 x's leave two columns and "-2.5 " needs five, so the line is ended before the number.
    con.printerNumber(-2.5f);  // does not fit: a new line first
    // This text starts at the left edge, so it is not moved but broken at the width: 80 y's, then
    // the other 5.
    con.printerText(std::string(85, 'y'));
    con.locate(3, 3);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(p.printed, "\r\n  Rahaa =  1500 mk\r\n" + std::string(78, 'x') + "\r\n-2.5 \r\n" +
                           std::string(80, 'y') + "\r\n" + std::string(5, 'y') + "\r\n");
  // The lambda just returns, without endProgram, and the printer is finished all the same.
  EXPECT_TRUE(p.printerFinished);
  EXPECT_EQ(p.screen().cursorRow, 3);  // the screen cursor is not touched by printing
}

TEST(Printer, FailuresBecomeTheirRunTimeErrors) {
  const std::pair<PrinterStatus, const char*> cases[] = {
      {PrinterStatus::NotReady, "Device timeout"},
      {PrinterStatus::OutOfPaper, "Out of paper"},
      {PrinterStatus::WriteFault, "Device fault"},
      {PrinterStatus::OtherFailure, "Device I/O error"},
  };
  for (auto [status, message] : cases) {
    ScriptedPlatform p;
    p.printerWriteStatus = status;
    // The error waits for a key. This one comes late enough to miss the short pause in which typed
    // keys are thrown away.
    p.key("x", 2.0);
    const auto run = runScripted(p, [&](Console& con) { con.printerText("line"); }, {"KESKI"});
    EXPECT_EQ(run.status, 1) << message;
    // Printing left the screen's cursor on row 1, and the message starts on the row below it.
    EXPECT_EQ(rowText(p.screen(), 2), std::string(message) + " in module KESKI");
  }
  // A failure when the lines are handed over at the end is reported too.
  ScriptedPlatform p;
  // Only the finish is set to fail; the write status keeps its default.
  p.printerFinishStatus = PrinterStatus::NotReady;
  p.key("x", 2.0);
  const auto run = runScripted(p, [&](Console& con) {
    con.printerText("line");
    // On its own this call would give status 0; the failed finish turns the end into a run-time
    // error with status 1.
    con.endProgram();
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(rowText(p.screen(), 2), "Device timeout in module TEST");
}

TEST(ProgramEnds, EndProgramKeepsTheScreenAndExitsZero) {
  ScriptedPlatform p;
  const auto run = runScripted(p, [&](Console& con) {
    con.printText("bye");
    con.endProgram();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(rowText(p.screen(), 1), "bye");
}

TEST(ProgramEnds, RunTimeErrorIsReportedAndWaitsForAKey) {
  ScriptedPlatform p;
  p.keyAt(0.1, "early");  // typed during the short pause: thrown away
  p.keyAt(3.0, "k");
  const auto run = runScripted(p,
                               [&](Console& con) {
                                 con.locate(5, 1);
                                 con.printText("before", false);
                                 // Row 30 is outside 1 to 25, so this raises the error and leaves
                                 // the cursor on row 5, behind "before". The message therefore
                                 // comes on row 6.
                                 con.locate(30, 1);
                               },
                               {"HELPPO"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(rowText(p.screen(), 5), "before");
  EXPECT_EQ(rowText(p.screen(), 6), "Illegal function call in module HELPPO");
  EXPECT_EQ(rowText(p.screen(), 7), "");
  EXPECT_EQ(rowText(p.screen(), 8), "Hit any key to return to system");
  EXPECT_EQ(p.screen().cursorRow, 9);
  EXPECT_NEAR(p.now(), 3.0, 0.05);  // it waited for the second key
  // Both keys were taken from the script: the early one was dropped, not left for a later reader.
  EXPECT_EQ(p.pendingEvents(), 0u);
}

// A key loop that draws random numbers between its polls is busy and polls on
// and on; one that only polls sleeps until the Break. Both stop at it.
TEST(ProgramEnds, BreakStopsAKeyLoopBusyOrIdle) {
  for (const bool busy : {true, false}) {
    ScriptedPlatform p;
    p.breakAfter(1.0).key("x", 3.0);
    int polls = 0;
    // No clock shows -1, so a run that never reaches the catch fails the comparison with 1.0.
    double stopped = -1;
    std::size_t wakeUps = 0;
    const auto run = runScripted(p, [&](Console& con) {
      con.locate(10, 1);
      try {
        for (;;) {
          con.pollKey();
          ++polls;
          if (busy) con.random();
        }
      } catch (const console::BreakRequested&) {
        // The time is noted here because the runner then waits for the key, which moves the clock
        // on.
        stopped = p.now();
        wakeUps = p.wakeUps;
        // The runner has to see the exception too: it writes "*Break*" and gives status 130.
        throw;
      }
    });
    EXPECT_EQ(run.status, 130) << busy;
    EXPECT_DOUBLE_EQ(stopped, 1.0) << busy;
    if (busy) {
      EXPECT_GT(polls, 10);
    } else {
      // Sleeping between polls, an idle loop is woken at most twice in the whole second before the
      // Break. A loop that spun would show many more wake-ups.
      EXPECT_LE(wakeUps, 2u);
    }
    // "*Break*" is written at the cursor, on row 10 itself, while an error message begins a row
    // lower.
    EXPECT_EQ(rowText(p.screen(), 10), "*Break*") << busy;
    EXPECT_EQ(rowText(p.screen(), 11), "Hit any key to return to system") << busy;
  }
}

// Ctrl+C, one rule for every keyboard: where there is a Break key of its own
// it is the Break only while a line is typed (typed ahead into the line too)
// and the key with code 3 at a poll; without one it is the Break everywhere.
TEST(ProgramEnds, CtrlCIsTheBreakInALineOrWithoutABreakKey) {
  // Only the answer about the Break key differs from the scripted platform, so both keyboards get
  // the same script.
  class Keyboard : public ScriptedPlatform {
   public:
    explicit Keyboard(bool breakKey) : breakKey_(breakKey) {}
    bool hasBreakKey() const override { return breakKey_; }

   private:
    bool breakKey_;
  };
  enum class Where { Poll, Line, AheadOfTheLine };
  struct Case {
    bool breakKey;
    Where where;
    bool isBreak;
  };
  const Case cases[] = {
      {true, Where::Poll, false}, {true, Where::Line, true},  {true, Where::AheadOfTheLine, true},
      {false, Where::Poll, true}, {false, Where::Line, true}, {false, Where::AheadOfTheLine, true},
  };
  for (const Case& c : cases) {
    const std::string trace = std::string(c.breakKey ? "Break key, " : "no Break key, ") +
                              (c.where == Where::Poll   ? "poll"
                               : c.where == Where::Line ? "line"
                                                        : "ahead of a line");
    Keyboard p(c.breakKey);
    // The "\r" would finish the line with status 0 if Ctrl+C were taken as an ordinary key, so
    // status 130 proves the Break. The "x" then ends the wait after it.
    p.key("\x03", 0.5).key("\r", 0.5).key("x", 2.0);
    console::Text polled;
    const auto run = runScripted(p, [&](Console& con) {
      if (c.where == Where::AheadOfTheLine) con.pause(1);  // the key waits in the buffer
      if (c.where == Where::Poll) {
        // Polls until a key comes. Where Ctrl+C is the Break, the loop is left by the exception
        // and polled stays empty.
        while ((polled = con.pollKey()).empty()) {
        }
      } else {
        con.inputText("Nimi");
      }
    });
    EXPECT_EQ(run.status, c.isBreak ? 130 : 0) << trace;
    // Just the poll with a Break key gets here: the program must receive the character itself.
    if (!c.isBreak) {
      EXPECT_EQ(polled, "\x03") << trace;
    }
  }
}

TEST(ProgramEnds, BreakStopsAPauseAndALineInput) {
  for (int which = 0; which < 2; ++which) {
    ScriptedPlatform p;
    // The "1" alone does not finish the number, since no "\r" follows it, so the input is still
    // waiting when the Break comes.
    p.key("1").breakAfter(0.5).key("x", 2.0);
    const auto run = runScripted(p, [&](Console& con) {
      if (which == 0) {
        con.pause(10);
        con.pause(10);
      } else {
        con.inputNumber("n");
      }
    });
    EXPECT_EQ(run.status, 130) << which;
    // The limit is half of one 10-second pause, so a pause that ran to its end would fail here.
    EXPECT_LT(p.now(), 5.0);
  }
}

TEST(ProgramEnds, RunProgramHandsOverOrReportsWhyNot) {
  ScriptedPlatform ok;
  // A successful hand-over ends the calling program with status 0.
  EXPECT_EQ(runScripted(ok, [&](Console& con) { con.runProgram("keski.PEL"); }).status, 0);
  ASSERT_EQ(ok.execs.size(), 1u);
  // The name reaches the platform with its letter case unchanged.
  EXPECT_EQ(ok.execs[0], "keski.PEL");

  const std::pair<console::ExecStatus, const char*> cases[] = {
      {console::ExecStatus::NotFound, "File not found"},
      {console::ExecStatus::AccessDenied, "Path/File access error"},
      {console::ExecStatus::TooManyFiles, "Too many files"},
  };
  for (auto [status, message] : cases) {
    ScriptedPlatform p;
    p.execStatus = status;
    p.key("x", 2.0);
    const auto run =
        runScripted(p, [&](Console& con) { con.runProgram("vaikea.PEL"); }, {"LAUNCHER"});
    EXPECT_EQ(run.status, 1);
    // The scripted platform records a program only when the hand-over succeeds.
    EXPECT_TRUE(p.execs.empty());
    EXPECT_EQ(rowText(p.screen(), 2), std::string(message) + " in module LAUNCHER");
  }
}

TEST(ProgramEnds, RunCommandWaitsAndMapsAShellThatCannotStart) {
  ScriptedPlatform ok;
  // Stands for a command that takes 4 seconds of the scripted clock.
  ok.onShell = [](ScriptedPlatform& self, std::string_view) { self.advance(4); };
  runScripted(ok, [&](Console& con) {
    con.runCommand("play ajo.anm");
    // Checked inside the program: runCommand came back only after the command's 4 seconds had
    // passed.
    EXPECT_EQ(ok.now(), 4);
  });
  ASSERT_EQ(ok.commands.size(), 1u);
  EXPECT_EQ(ok.commands[0], "play ajo.anm");

  const std::pair<console::ShellStatus, const char*> cases[] = {
      {console::ShellStatus::OutOfMemory, "Out of memory"},
      {console::ShellStatus::CannotStart, "Illegal function call"},
  };
  for (auto [status, message] : cases) {
    ScriptedPlatform p;
    p.shellStatus = status;
    p.key("x", 2.0);
    EXPECT_EQ(runScripted(p, [&](Console& con) { con.runCommand("play nakki.anm"); }).status, 1);
    EXPECT_EQ(rowText(p.screen(), 2), std::string(message) + " in module TEST");
  }
}

TEST(ProgramEnds, ErrorInAGraphicsModeIsShownOnTheTextScreen) {
  ScriptedPlatform p;
  p.key("x", 2.0);
  runScripted(p, [&](Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    throw console::RuntimeError{console::RuntimeErrorCode::FileNotFound};
  });
  // The runner went back to text mode before it wrote the message, so the error can be read.
  EXPECT_EQ(p.screen().mode, console::ScreenMode::Text);
  EXPECT_EQ(rowText(p.screen(), 2), "File not found in module TEST");
}

TEST(Palette, PortsProgramTheDacLikeTheVgaDoes) {
  ScriptedPlatform p;
  runScripted(p, [&](Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    // Selects entry 1. An entry has three components, so its values land in dac[3] to dac[5].
    con.portOut(0x3C8, 1);
    // Six values fill entries 1 and 2 with no second write to 0x3C8, because the index moves on
    // after every third value.
    for (int v : {10, 20, 30, 64, 65, 255}) con.portOut(0x3C9, v);
    const auto& dac = con.screen().dac;
    EXPECT_EQ(dac[3], 10);
    EXPECT_EQ(dac[5], 30);
    EXPECT_EQ(dac[6], 0);   // 64 keeps its low six bits
    EXPECT_EQ(dac[7], 1);   // 65
    EXPECT_EQ(dac[8], 63);  // 255
    con.portOut(0x3C8, 255);
    // The first three values fill dac[765] to dac[767], the last entry; the fourth goes to dac[0].
    for (int i = 0; i < 4; ++i) con.portOut(0x3C9, 7);  // wraps to entry 0
    EXPECT_EQ(dac[765], 7);
    EXPECT_EQ(dac[0], 7);
  });
}

}  // namespace
}  // namespace grilli::test
