// The native services every native platform holds: the Break from a key or
// SIGINT, the keys that wait, and the steps around an exec in their order
// with the keys it hands over.
#include "console/system/native_services.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/system/keys_back.h"
#include "tests/support/forked_child.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using grilli::test::readFile;
using grilli::test::ScopedEnv;
using grilli::test::TempDir;
using grilli::test::writeScript;

TEST(NativeServices, ABreakFromAKeyOrSigintIsTakenOnce) {
  sys::NativeServices services([] { return sys::WaitHooks{}; });
  EXPECT_FALSE(services.breakWaiting());
  services.noteBreak();
  EXPECT_TRUE(services.breakWaiting());
  EXPECT_TRUE(services.takeBreak());
  EXPECT_FALSE(services.takeBreak());
  // The guard holds SIGINT for the program's loop: it ends nothing.
  raise(SIGINT);
  EXPECT_TRUE(services.breakWaiting());
  EXPECT_TRUE(services.breakWaiting());  // looking leaves it there
  EXPECT_TRUE(services.takeBreak());
  EXPECT_FALSE(services.breakWaiting());
}

// What a command's programs left waits for the next collect, and is taken
// once: the collects after it read the keyboard again.
TEST(NativeServices, TheKeysACommandLeftAreTakenOnce) {
  sys::NativeServices services([] { return sys::WaitHooks{}; });
  EXPECT_EQ(services.runShell("printf ab >&\"${GRILLI_KEYS_BACK%%:*}\"", {}),
            console::ShellStatus::Ran);
  std::vector<console::Key> keys;
  EXPECT_TRUE(services.takeWaitingKeys(keys));
  EXPECT_EQ(keys, (std::vector<console::Key>{"a", "b"}));
  EXPECT_FALSE(services.takeWaitingKeys(keys));
  EXPECT_EQ(keys.size(), 2u);
}

// The keys that the program an exec replaced left are the first a collect
// takes, once; they are gone from the environment, so that no command's
// program takes them again. A value that is no keys gives none.
TEST(NativeServices, TheKeysAnExecHandedOverWaitForTheFirstCollect) {
  const std::vector<console::Key> typed = {"2", console::extendedKey(0x48), "\x84"};
  const std::string entry = sys::keysAheadEntry(typed);
  EXPECT_EQ(entry, std::string(sys::kKeysAheadVariable) + "=32004884");
  struct Case {
    std::string value;
    std::vector<console::Key> keys;
  };
  const Case cases[] = {
      {entry.substr(entry.find('=') + 1), typed},
      {"320", {}},      // cut off
      {"32zz", {}},     // not hexadecimal
      {"3200", {"2"}},  // a NUL without its scan code goes alone
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto end = grilli::test::runInChild([&] {
      setenv(sys::kKeysAheadVariable, c.value.c_str(), 1);
      sys::NativeServices services([] { return sys::WaitHooks{}; });
      std::vector<console::Key> keys;
      services.takeWaitingKeys(keys);
      if (keys != c.keys) return 2;
      if (std::getenv(sys::kKeysAheadVariable)) return 3;
      return services.takeWaitingKeys(keys) ? 4 : 0;
    });
    EXPECT_EQ(end, grilli::test::exitedWith(0)) << c.value;
  }
  // No more than the next program's buffer keeps.
  const std::string many = sys::keysAheadEntry(std::vector<console::Key>(5000, "a"));
  EXPECT_EQ(many.size() - many.find('=') - 1, 2 * console::kTypeAheadKeys);
}

// A stand-in lp on PATH, which keeps the job; and files to exec.
class NativeExec : public testing::Test {
 protected:
  NativeExec() {
    writeScript(dir_.path() / "lp", "cat > \"$LP_JOB\"");
    // Executable, but not a program the system can start.
    std::ofstream(dir_.path() / "roska") << "\x7F"
                                         << "ELF-not-really";
    fs::permissions(dir_.path() / "roska", fs::perms::owner_all);
  }

  std::vector<std::string> steps_;
  sys::NativeServices::ExecSteps recorded() {
    return {[this] { steps_.push_back("release"); }, [this] { steps_.push_back("reclaim"); }};
  }

  TempDir dir_;
  ScopedEnv path_{"PATH", dir_.path().string() + ":/usr/bin:/bin"};
  ScopedEnv out_{"LP_JOB", (dir_.path() / "job").string()};
  sys::NativeServices services_{[] { return sys::WaitHooks{}; }};
};

TEST_F(NativeExec, AFileThatCannotStartIsToldBeforeAnythingIsLetGo) {
  EXPECT_EQ(services_.printerWrite("kesken\r\n"), console::PrinterStatus::Ok);
  EXPECT_EQ(services_.execProgram((dir_.path() / "olematon").string(), recorded()),
            console::ExecStatus::NotFound);
  EXPECT_TRUE(steps_.empty());
  // The program goes on, and its print job with it.
  EXPECT_FALSE(fs::exists(dir_.path() / "job"));
  services_.finishPrinting();
  EXPECT_EQ(readFile(dir_.path() / "job"), "kesken\r\n");
}

// The next program gets the keys this one left in its buffer and those
// that came while it printed; a failed exec keeps them for this program.
TEST_F(NativeExec, TheKeysLeftGoToTheProgramTheExecStarts) {
  writeScript(dir_.path() / "seuraava", "printf '%s' \"$GRILLI_KEYS_AHEAD\" > \"$0.keys\"");
  const auto end = grilli::test::runInChild([&] {
    services_.leaveKeys({"2", console::extendedKey(0x3B)});
    services_.waitingKeys().push_back("x");
    services_.execProgram((dir_.path() / "seuraava").string());
    return 2;
  });
  EXPECT_EQ(end, grilli::test::exitedWith(0));
  EXPECT_EQ(readFile(dir_.path() / "seuraava.keys"), "32003b78");

  services_.leaveKeys({"2"});
  EXPECT_EQ(services_.execProgram((dir_.path() / "roska").string()),
            console::ExecStatus::OtherFailure);
  std::vector<console::Key> keys;
  EXPECT_TRUE(services_.takeWaitingKeys(keys));
  EXPECT_EQ(keys, std::vector<console::Key>{"2"});
}

TEST_F(NativeExec, AFailedExecHasPrintedLetGoAndTakenBack) {
  EXPECT_EQ(services_.checkProgram((dir_.path() / "roska").string()), console::ExecStatus::Ok);
  EXPECT_EQ(services_.printerWrite("tulostettu\r\n"), console::PrinterStatus::Ok);
  EXPECT_EQ(services_.execProgram((dir_.path() / "roska").string(), recorded()),
            console::ExecStatus::OtherFailure);
  EXPECT_EQ(readFile(dir_.path() / "job"), "tulostettu\r\n");
  EXPECT_EQ(steps_, (std::vector<std::string>{"release", "reclaim"}));
  // The guard is back: SIGINT is a Break again, not the end.
  raise(SIGINT);
  EXPECT_TRUE(services_.takeBreak());
}

}  // namespace
