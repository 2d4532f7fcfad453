// The system layer without a terminal: the print queue, the shell, exec and
// the path search, child processes, the keys a child hands back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "console/cp437.h"
#include "console/system/child_process.h"
#include "console/system/keys_back.h"
#include "console/system/print_queue.h"
#include "console/system/programs.h"
#include "tests/support/forked_child.h"
#include "tests/support/lp_messages.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using console::ExecStatus;
using console::PrinterStatus;
using grilli::test::kLpNoDefaultDestination;
using grilli::test::kLpNoSuchQueue;
using grilli::test::readFile;
using grilli::test::ScopedEnv;
using grilli::test::shellQuote;
using grilli::test::TempDir;
using grilli::test::writeScript;

// ---- printer ------------------------------------------------------------------

TEST(PrinterText, CodePageLettersBecomeUtf8AndControlBytesStay) {
  // A hex escape runs on while hex digits follow, so \x84 stops safely before y. It becomes ä,
  // \x94 becomes ö, and the last two become the shade and line characters. CR, LF and form feed
  // pass through unchanged.
  EXPECT_EQ(cp437::printerUtf8("K\x84yt\x94 \xB0\xC4\r\n\f"), "Käytö ░─\r\n\f");
}

// Wordings from different lp tools map to one state. An unknown queue or an empty message counts
// as OtherFailure, so NotReady needs a message that says so.
TEST(PrinterText, LpMessagesReadAsPrinterStates) {
  struct Case {
    const char* said;
    PrinterStatus status;
  };
  for (const Case c : {
           Case{grilli::test::kLpNoDefaultDestination, PrinterStatus::NotReady},
           Case{grilli::test::kLpOptionsDefaultMissing, PrinterStatus::NotReady},
           Case{grilli::test::kLpDestMissing, PrinterStatus::NotReady},
           Case{grilli::test::kLpNotAcceptingJobs, PrinterStatus::NotReady},
           Case{"lp: Error - scheduler not responding.", PrinterStatus::NotReady},
           Case{"lpstat: Scheduler is not running.", PrinterStatus::NotReady},
           Case{"no system default destination", PrinterStatus::NotReady},
           Case{grilli::test::kLpNoSuchQueue, PrinterStatus::OtherFailure},
           Case{"", PrinterStatus::OtherFailure},
       }) {
    EXPECT_EQ(sys::lpFailureStatus(c.said), c.status) << c.said;
  }
}

// Stand-in lp scripts on PATH.
class PrintQueueTest : public testing::Test {
 protected:
  void useLp(const std::string& body) { writeScript(dir_.path() / "lp", body); }
  fs::path job() const { return dir_.path() / "job"; }

  // Must stay first: the two environment members below take their values from dir_.path(), and
  // members are built in the order of declaration.
  TempDir dir_;
  // The test directory comes before the system's, so a script named lp there is found ahead of a
  // real one, while cat, head and sleep still work.
  ScopedEnv path_{"PATH", dir_.path().string() + ":/usr/bin:/bin"};
  // Names the same file as job(), so a script body can write "$LP_JOB" without knowing the
  // directory.
  ScopedEnv out_{"LP_JOB", (dir_.path() / "job").string()};
};

// Both writes return Ok before lp has produced anything. The job file appears only with finish(),
// and the 0x84 of the second line arrives as UTF-8 ä.
TEST_F(PrintQueueTest, HandsTheLinesToLpAsOneJob) {
  useLp("cat > \"$LP_JOB\"; echo 'request id is x-1 (1 file(s))'");
  sys::PrintQueue queue;
  EXPECT_EQ(queue.write("  Ossin grillikoju\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(queue.write("Kassa = 750 mk \x84\r\n"), PrinterStatus::Ok);
  EXPECT_FALSE(fs::exists(job()));  // not before the end
  EXPECT_EQ(queue.finish(), PrinterStatus::Ok);
  EXPECT_EQ(readFile(job()), "  Ossin grillikoju\r\nKassa = 750 mk ä\r\n");
}

// The redirection in the script would create the job file even from empty input, so the missing
// file shows that lp was not run at all.
TEST_F(PrintQueueTest, NothingWrittenPrintsNothing) {
  useLp("cat > \"$LP_JOB\"");
  sys::PrintQueue queue;
  EXPECT_EQ(queue.finish(), PrinterStatus::Ok);
  EXPECT_FALSE(fs::exists(job()));
}

// The message goes to stderr along with exit code 1. The write still succeeds, because lp's
// verdict is known only at finish().
TEST_F(PrintQueueTest, NoDefaultDestinationIsNotReady) {
  useLp("cat > /dev/null; echo " + shellQuote(kLpNoDefaultDestination) + " >&2; exit 1");
  sys::PrintQueue queue;
  EXPECT_EQ(queue.write("x\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(queue.finish(), PrinterStatus::NotReady);
}

// This script exits without reading its input, and the result must still come from its message.
TEST_F(PrintQueueTest, OtherLpFailureIsAnIoError) {
  useLp("echo " + shellQuote(kLpNoSuchQueue) + " >&2; exit 1");
  sys::PrintQueue queue;
  EXPECT_EQ(queue.write("x\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(queue.finish(), PrinterStatus::OtherFailure);
}

// An lp that never returns, and leaves a child of its own; the files say
// which processes they were.
constexpr const char* kHungLp =
    "echo $$ > \"$LP_JOB.lp\"; sleep 100000 & echo $! > \"$LP_JOB.sleep\"; wait";

// Reads a process id from the file, then polls /proc up to 100 times, 20 ms apart, about two
// seconds in all. A zombie counts as ended, since it no longer runs and only waits to be
// collected.
bool processEnds(const fs::path& pidFile) {
  const auto pid = static_cast<pid_t>(std::atoi(readFile(pidFile).c_str()));
  // An empty or unreadable number becomes 0 and fails the check. It must not reach kill() below,
  // where 0 would mean the caller's whole process group.
  if (pid <= 0) return false;
  for (int i = 0; i < 100; ++i) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program name, which stands in parentheses and may itself hold a
    // ')', so the last one is sought. For "12 (sh) Z 1" the three characters from there are ") Z".
    const std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos || stat.compare(paren, 3, ") Z") == 0) return true;
    usleep(20000);
  }
  // Still running after the wait: end it here, or the sleep of 100000 seconds would outlive the
  // test run.
  kill(pid, SIGKILL);
  return false;
}

// The script's sleep is a separate background process, so ending lp alone would leave it running.
// Both pid files are checked for that reason.
TEST_F(PrintQueueTest, LpThatHangsIsNotReadyAtTheTimeLimitAndEndsWithAllItStarted) {
  useLp(kHungLp);
  sys::PrintQueue queue(0.5);
  EXPECT_EQ(queue.write("x\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(queue.finish(), PrinterStatus::NotReady);  // the machine's "Device timeout"
  EXPECT_TRUE(processEnds(job().string() + ".lp"));
  EXPECT_TRUE(processEnds(job().string() + ".sleep"));
}

TEST_F(PrintQueueTest, BreakEndsTheWaitForLp) {
  useLp(kHungLp);
  sys::PrintQueue queue;  // the full time limit: only the Break ends it
  EXPECT_EQ(queue.write("x\r\n"), PrinterStatus::Ok);
  sys::WaitHooks hooks;
  int asked = 0;
  // False three times, true on the fourth call. The count of exactly 4 below also shows that the
  // hook is not asked again once it has reported the Break.
  hooks.breakRequested = [&] { return ++asked > 3; };
  EXPECT_EQ(queue.finish(hooks), PrinterStatus::Ok);
  EXPECT_EQ(asked, 4);
  EXPECT_TRUE(processEnds(job().string() + ".lp"));
  EXPECT_TRUE(processEnds(job().string() + ".sleep"));
}

TEST_F(PrintQueueTest, EndlessErrorOutputIsKeptOnlyAsFarAsItsMessage) {
  // 64 MB of complaints after the message that tells the printer's state.
  useLp("echo " + shellQuote(kLpNoDefaultDestination) +
        " >&2; head -c 64000000 /dev/zero >&2; exit 1");
  sys::PrintQueue queue;
  EXPECT_EQ(queue.write("x\r\n"), PrinterStatus::Ok);
  // ru_maxrss is a peak and does not fall, so the difference is what finish() added to it. On
  // Linux it is in kilobytes: the limit is 16 MB, while keeping all the output would take about
  // 62,500 kilobytes.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_EQ(queue.finish(), PrinterStatus::NotReady);
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes more at the peak";
}

// PATH now names only the test directory, where no lp was written. The failure shows at write(),
// before any call to finish().
TEST_F(PrintQueueTest, MissingLpIsNotReadyAtTheFirstLine) {
  ScopedEnv noLp("PATH", dir_.path().string());
  sys::PrintQueue queue;
  EXPECT_EQ(queue.write("x\r\n"), PrinterStatus::NotReady);
}

// ---- other programs -------------------------------------------------------------

TEST(Processes, ErrorsReadAsTheMachineReportsThem) {
  using sys::execStatusForError;
  // EMFILE is the process's own limit and ENFILE the whole system's; both give TooManyFiles. EIO
  // stands here for an error with no state of its own.
  EXPECT_EQ(execStatusForError(ENOENT), ExecStatus::NotFound);
  EXPECT_EQ(execStatusForError(EACCES), ExecStatus::AccessDenied);
  EXPECT_EQ(execStatusForError(EMFILE), ExecStatus::TooManyFiles);
  EXPECT_EQ(execStatusForError(ENFILE), ExecStatus::TooManyFiles);
  EXPECT_EQ(execStatusForError(EIO), ExecStatus::OtherFailure);
  EXPECT_EQ(sys::shellStatusForError(ENOMEM), console::ShellStatus::OutOfMemory);
  EXPECT_EQ(sys::shellStatusForError(EAGAIN), console::ShellStatus::CannotStart);
}

// With no PATH at all, a default list follows the given directory. The search itself must get past
// a directory that does not exist and a file without execute permission, and it answers a miss
// with an empty string.
TEST(Processes, PathSearch) {
  EXPECT_EQ(sys::pathWithFirst("/game", "/usr/bin:/bin"), "/game:/usr/bin:/bin");
  EXPECT_EQ(sys::pathWithFirst("/game", nullptr), "/game:/usr/local/bin:/usr/bin:/bin");
  TempDir dir;
  writeScript(dir.path() / "apu", "true");
  std::ofstream(dir.path() / "plain") << "x";
  const std::string path = "/nonexistent:" + dir.path().string();
  EXPECT_EQ(sys::findOnPath("apu", path.c_str()), (dir.path() / "apu").string());
  EXPECT_EQ(sys::findOnPath("plain", path.c_str()), "");  // not executable
  EXPECT_EQ(sys::findOnPath("missing", path.c_str()), "");
}

// Program files in a directory of their own, which is the current one.
class ProgramFiles : public testing::Test {
 protected:
  // dir_ is declared before old_, and both are ready before the body runs, so old_ holds the
  // directory from before the change.
  ProgramFiles() : old_(fs::current_path()) { fs::current_path(dir_.path()); }
  // The body runs before the members are destroyed, so the process has left the test directory by
  // the time dir_ goes.
  ~ProgramFiles() override { fs::current_path(old_); }
  TempDir dir_;
  fs::path old_;
};

// A directory usually carries execute bits too, yet it must read as AccessDenied. programPath()
// puts "./" in front, since a name without a slash would be looked up on PATH by a shell or
// execvp.
TEST_F(ProgramFiles, CheckTellsWhetherTheFileCanBeStarted) {
  writeScript("peli.PEL", "true");
  std::ofstream("data.PEL") << "x";
  fs::create_directory("hakemisto.PEL");
  EXPECT_EQ(sys::checkExecutable("peli.PEL"), ExecStatus::Ok);
  EXPECT_EQ(sys::checkExecutable("puuttuu.PEL"), ExecStatus::NotFound);
  EXPECT_EQ(sys::checkExecutable("data.PEL"), ExecStatus::AccessDenied);
  EXPECT_EQ(sys::checkExecutable("hakemisto.PEL"), ExecStatus::AccessDenied);
  EXPECT_EQ(sys::programPath("peli.PEL"), "./peli.PEL");
}

TEST_F(ProgramFiles, NoFreeFileHandleIsTooManyFiles) {
  writeScript("peli.PEL", "true");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  // open() gives the lowest free number, so every descriptor below probe is in use. With 0 to 2
  // open, probe is 3, and a limit of 3 allows only numbers 0 to 2: the next open fails with
  // EMFILE.
  const int probe = open("/dev/null", O_RDONLY);
  ASSERT_GE(probe, 0);
  close(probe);
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(probe);  // every descriptor from here on is taken
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const ExecStatus status = sys::checkExecutable("peli.PEL");
  // The limit goes back before the result is checked, so that reporting a failure and the tests
  // that follow can open files again.
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(status, ExecStatus::TooManyFiles);
}

// An empty entry may stand first, last or between two colons. The last check shows that the
// current directory is not searched unless PATH asks for it.
TEST_F(ProgramFiles, EmptyPathEntryIsTheCurrentDirectory) {
  writeScript("apu", "true");
  for (const char* path : {":/nonexistent", "/nonexistent:", "/nonexistent::/nonexistent2"}) {
    EXPECT_EQ(sys::findOnPath("apu", path), "./apu") << path;
  }
  EXPECT_EQ(sys::findOnPath("apu", "/nonexistent"), "");
}

// The script lies in one directory and the current one is another: finding apu proves the PATH
// entry, and tulos turning up here proves that the command was not moved to the program's
// directory.
TEST_F(ProgramFiles, ShellRunsWithTheProgramsDirectoryFirstOnPath) {
  TempDir own;
  writeScript(own.path() / "apu", "echo \"apu $1\" > tulos; echo \"$PATH\" > polku");
  EXPECT_EQ(sys::runShellCommand("apu ajo.anm", own.path().string()).status,
            console::ShellStatus::Ran);
  EXPECT_EQ(readFile("tulos"), "apu ajo.anm\n");  // in the current directory
  // rfind with position 0 can match only at the start, so this tests a prefix. The colon shows
  // that further entries follow.
  EXPECT_EQ(readFile("polku").rfind(own.path().string() + ":", 0), 0u);
}

// Ran speaks of the shell, not of the command: neither an exit code of 3 nor a command the shell
// cannot find changes it.
TEST_F(ProgramFiles, FailingCommandStillRan) {
  EXPECT_EQ(sys::runShellCommand("exit 3", "").status, console::ShellStatus::Ran);
  EXPECT_EQ(sys::runShellCommand("olematon_komento 2>/dev/null", "").status,
            console::ShellStatus::Ran);
}

TEST_F(ProgramFiles, WaitForAChildEndsAtABreakOrAtTheTimeLimit) {
  // The children end by themselves after a while: a wait that misses its
  // Break or its limit fails the test instead of hanging it.
  sys::ProcessStart launch;
  launch.program = "/bin/sh";
  // exec puts sleep in the shell's place, so there is one process, and its end by SIGTERM is what
  // waitStatus shows.
  launch.args = {"sh", "-c", "exec sleep 10"};
  sys::WaitHooks hooks;
  int asked = 0;
  hooks.breakRequested = [&] { return ++asked == 2; };
  const sys::ChildResult r = sys::runChild(launch, hooks);
  EXPECT_EQ(r.end, sys::ChildEnd::Interrupted);
  EXPECT_TRUE(WIFSIGNALED(r.waitStatus) && WTERMSIG(r.waitStatus) == SIGTERM);

  // A hook that fails leaves no child behind it.
  hooks.breakRequested = []() -> bool {
    // Holds the exception back until the child has written its id. Thrown earlier, it could leave
    // no id for processEnds() to check.
    if (readFile("child.pid").empty()) return false;
    throw std::runtime_error("hook");
  };
  launch.args = {"sh", "-c", "echo $$ > child.pid; exec sleep 10"};
  EXPECT_THROW(sys::runChild(launch, hooks), std::runtime_error);
  EXPECT_TRUE(processEnds("child.pid"));

  // No Break hook is set here, so only the time limit can end the wait. The first run still uses
  // the ten-second sleep; the second exits well within the limit and keeps its exit code of 5.
  sys::WaitHooks limited;
  limited.timeLimitSeconds = 0.2;
  EXPECT_EQ(sys::runChild(launch, limited).end, sys::ChildEnd::TimedOut);
  launch.args = {"sh", "-c", "exit 5"};
  const sys::ChildResult done = sys::runChild(launch, limited);
  EXPECT_EQ(done.end, sys::ChildEnd::Finished);
  EXPECT_TRUE(WIFEXITED(done.waitStatus) && WEXITSTATUS(done.waitStatus) == 5);
}

// startError carries the errno of a program that could not be started. It is 0 once the program
// runs, whatever exit code it ends with.
TEST_F(ProgramFiles, ChildThatCannotStartReportsItsError) {
  sys::ProcessStart launch;
  launch.program = "/nonexistent/sh";
  launch.args = {"sh"};
  EXPECT_EQ(sys::runChild(launch).startError, ENOENT);
  launch.program = "/bin/sh";
  launch.args = {"sh", "-c", "exit 4"};
  const sys::ChildResult r = sys::runChild(launch);
  EXPECT_EQ(r.startError, 0);
  EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 4);
}

// ---- the keys a child hands back ---------------------------------------------

TEST(KeysBack, KeysTravelAsTheBufferHoldsThem) {
  using console::extendedKey;
  const std::vector<console::Key> keys = {"a", extendedKey(0x48), "\x84", extendedKey('\0'), "\r"};
  const std::string bytes = sys::encodeKeys(keys);
  // One byte for a plain key, NUL and scan code for an extended one: 1 + 2 + 1 + 2 + 1 = 7. The
  // length is given because the text holds NULs. Decoding must take the two NULs as a single key.
  EXPECT_EQ(bytes, std::string("a\0H\x84\0\0\r", 7));
  EXPECT_EQ(sys::decodeKeys(bytes), keys);
  // Nothing that is not a key travels; a NUL cut off from its scan code is dropped.
  EXPECT_EQ(sys::encodeKeys({"", "abc", std::string("\0", 1), "b"}), "b");
  EXPECT_EQ(sys::decodeKeys(std::string("x\0", 2)), std::vector<console::Key>{"x"});
}

TEST_F(ProgramFiles, TheKeysACommandLeavesComeBackToItsStarterOnly) {
  // A program of the command writes to the pipe its environment names; a
  // name this program inherited is not passed on.
  const ScopedEnv inherited(sys::kKeysBackVariable, "1:1");
  // The variable holds "descriptor:inode", and %%:* cuts it to the descriptor. The bytes x, NUL,
  // P, 5 are three keys, as P is 0x50. The y goes to standard output and must not show up among
  // them.
  const sys::ShellRun run = sys::runShellCommand(
      "printf 'x\\0P5' >&\"${GRILLI_KEYS_BACK%%:*}\"; printf y", "", sys::WaitHooks{});
  EXPECT_EQ(run.keysLeft, (std::vector<console::Key>{"x", console::extendedKey(0x50), "5"}));
  EXPECT_TRUE(sys::runShellCommand("true", "", sys::WaitHooks{}).keysLeft.empty());
}

// The pipe reaches the command's programs only as the descriptor named to
// them, and what they hand back is read whole when the command ends, however
// much it is and whatever it left running.
TEST_F(ProgramFiles, TheKeysBackPipeIsTheCommandsOnlyAsNamedAndReadAtItsEnd) {
  // Both ends of a pipe have the same link text under /proc, so the loop counts every descriptor
  // of the shell that leads to this pipe. A count of 1 means that neither the reading end nor a
  // duplicate leaked into the command.
  const char* countEnds =
      "n=${GRILLI_KEYS_BACK%%:*}; own=$(readlink /proc/$$/fd/$n); c=0\n"
      "for f in /proc/$$/fd/*; do [ \"$(readlink \"$f\")\" = \"$own\" ] && c=$((c+1)); done\n"
      "echo $c > ends";
  sys::runShellCommand(countEnds, "", sys::WaitHooks{});
  EXPECT_EQ(readFile("ends"), "1\n");

  // 8192 bytes fit into a Linux pipe of the default size, so the writer is not held up, and all of
  // them must be there after the command ends.
  const sys::ShellRun many = sys::runShellCommand(
      "head -c 8192 /dev/zero | tr '\\0' a >&\"${GRILLI_KEYS_BACK%%:*}\"", "", sys::WaitHooks{});
  EXPECT_EQ(many.keysLeft, std::vector<console::Key>(8192, "a"));

  grilli::test::ProcessReaper reaper;
  const auto start = std::chrono::steady_clock::now();
  // The process left behind inherits the pipe's writing end and holds it for five seconds. Reading
  // until end of file would wait that long, hence the limit of 2.5 seconds below. The loop makes
  // sure it has started before the command ends.
  const sys::ShellRun left = sys::runShellCommand(
      "setsid sh -c 'echo $$ > left.pid; exec sleep 5' &\n"
      "while [ ! -s left.pid ]; do sleep 0.01; done\n"
      "printf k >&\"${GRILLI_KEYS_BACK%%:*}\"",
      "", sys::WaitHooks{});
  reaper.process(grilli::test::pidIn("left.pid"));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.5);
  EXPECT_EQ(left.keysLeft, std::vector<console::Key>{"k"});
}

// A pipe that nobody reads, because it is full or its reader has gone,
// neither holds the child's end back nor ends the child.
TEST(KeysBack, AFullPipeOrAStarterThatHasGoneCostsTheChildNothing) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full" : "no reader");
    const auto end = grilli::test::runInChild(
        [full] {
          int fds[2];
          if (pipe(fds) != 0) return 2;
          struct stat st {};
          fstat(fds[1], &st);
          if (full) {
            // Non-blocking only while filling: the write that finds no room then fails and ends
            // the loop. Blocking mode is put back afterwards, so that handBackKeys() meets a pipe
            // on which a plain write would hang.
            fcntl(fds[1], F_SETFL, O_NONBLOCK);
            while (write(fds[1], "x", 1) == 1) {
            }
            fcntl(fds[1], F_SETFL, 0);
          } else {
            // With no reader left, a write raises SIGPIPE, which by default ends the process. The
            // exit code of 0 shows that it did not.
            close(fds[0]);
          }
          setenv(sys::kKeysBackVariable,
                 (std::to_string(fds[1]) + ":" + std::to_string(st.st_ino)).c_str(), 1);
          sys::handBackKeys({"k"});
          return 0;
        },
        5);
    EXPECT_EQ(end, grilli::test::exitedWith(0));
  }
}

// A program started by a command of the game's ends with its starter: a
// hang-up comes when its parent ends, and it does not run at all when the
// starter has gone already. One the player started asks for nothing.
TEST(KeysBack, AProgramOfACommandEndsWithItsStarter) {
  struct Case {
    const char* what;
    bool named, starterThere;
    int status;  // 1: runs with the hang-up asked for, 2: does not run, 3: runs as it was
  };
  for (const Case c :
       {Case{"the starter there", true, true, 1}, Case{"the starter gone", true, false, 2},
        Case{"started by the player", false, true, 3}}) {
    const auto end = grilli::test::runInChild([c] {
      // The test run may itself have inherited the variable, which would spoil the case where no
      // starter is named.
      unsetenv(sys::kKeysBackVariable);
      int fds[2];
      if (pipe(fds) != 0) return 9;
      struct stat st {};
      fstat(fds[1], &st);
      // The child made this pipe itself, so it holds the only reading end, and closing that plays
      // the starter's departure. The real parent is still alive, so the pipe alone has to tell.
      if (!c.starterThere) close(fds[0]);
      if (c.named) {
        setenv(sys::kKeysBackVariable,
               (std::to_string(fds[1]) + ":" + std::to_string(st.st_ino)).c_str(), 1);
      }
      if (!sys::endWithStarter()) return 2;
      int signal = 0;
      // Asks the kernel which signal is set for the parent's end, 0 for none, so the parent need
      // not really end. Codes 8 and 9 match no case and mark an unexpected signal or a failed
      // pipe.
      prctl(PR_GET_PDEATHSIG, &signal);
      return signal == SIGHUP ? 1 : signal == 0 ? 3 : 8;
    });
    EXPECT_EQ(end, grilli::test::exitedWith(c.status)) << c.what;
  }
}

TEST(KeysBack, AChildWritesOnlyToThePipeItsStarterNamed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct stat st {};
  ASSERT_EQ(fstat(fds[1], &st), 0);
  const std::string inode = std::to_string(st.st_ino);
  const TempDir dir;
  const int file = open((dir.path() / "f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  struct Case {
    std::string value;
    bool written;
  };
  // Number and inode must both fit, each as a whole field without trailing characters. The reading
  // end shares the pipe's inode, so the inode alone does not prove that a descriptor can be
  // written to.
  const Case cases[] = {
      {std::to_string(fds[1]) + ":" + inode, true},
      {std::to_string(fds[1]) + ":" + inode + "0", false},  // another pipe's
      {std::to_string(fds[0]) + ":" + inode, false},        // the reading end
      {std::to_string(file) + ":" + inode, false},          // no pipe
      {std::to_string(fds[1]), false},
      {std::to_string(fds[1]) + ":" + inode + "x", false},
      {std::to_string(fds[1]) + "x:" + inode, false},
      {"", false},
  };
  // A refused value leaves the pipe empty. Without this, read() would wait forever; with it,
  // read() returns -1, as the writing end stays open. Each read also empties the pipe for the next
  // case.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  for (const Case& c : cases) {
    const ScopedEnv named(sys::kKeysBackVariable, c.value);
    sys::handBackKeys({"k", console::extendedKey(0x3B)});
    char got[8] = {};
    const ssize_t n = read(fds[0], got, sizeof got);
    if (c.written) {
      // A failed read gives -1, which as an unsigned length would be enormous, so it is raised to
      // 0. The expected bytes are k, NUL and ';', which is 0x3B.
      EXPECT_EQ(std::string(got, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
                std::string("k\0;", 3))
          << c.value;
    } else {
      EXPECT_EQ(n, -1) << c.value;
    }
  }
  close(file);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
