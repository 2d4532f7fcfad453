// The print queue against CUPS itself: a scheduler of the test's own with a
// raw queue whose device is a printer on the loopback interface, and the real
// lp between them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "console/cp437.h"
#include "console/system/print_queue.h"
#include "tests/e2e/cups_scheduler.h"
#include "tests/e2e/loopback_printer.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/lp_messages.h"
#include "tests/support/test_files.h"

namespace e2e {
namespace {

using console::PrinterStatus;
using grilli::test::ScopedEnv;

constexpr double kJobSeconds = 20;

class RealPrintQueue : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(cupsProgram("lp").empty()) << "lp is missing (Debian's package cups-client)";
    try {
      cups_ = std::make_unique<CupsScheduler>();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    ASSERT_EQ(cups_->addRawQueue("grilli", printer_.port()), "") << cups_->log();
  }

  void makeDefault() { ASSERT_EQ(cups_->admin({"lpadmin", "-d", "grilli"}), ""); }

  // The job as the machine prints it: the lines, then the end of the job.
  static PrinterStatus print(const std::string& bytes) {
    sys::PrintQueue queue(kJobSeconds);
    const PrinterStatus written = queue.write(bytes);
    if (written != PrinterStatus::Ok) return written;
    return queue.finish();
  }

  // What the real lp says on its standard error to a job from its standard
  // input, in the locale the machine gives it.
  static std::string lpSays(const std::string& args = "") {
    return runCommand({"sh", "-c", "echo x | LC_ALL=C lp " + args + " 2>&1 >/dev/null"}).out;
  }

  LoopbackPrinter printer_;
  std::unique_ptr<CupsScheduler> cups_;
};

TEST_F(RealPrintQueue, EveryByteOfTheReportReachesThePrinterAsTheMachineSentIt) {
  makeDefault();
  // Every byte the machine can print, in lines as the report has them, and
  // the page's end.
  std::string report;
  for (int c = 0; c < 256; ++c) {
    report += static_cast<char>(c);
    if (c % 32 == 31) report += "\r\n";
  }
  report += "  Ossin grillikoju v1.5\r\n  Kassa = 1 500 mk \x84\x94\x8E\x99\r\n\f";
  ASSERT_EQ(print(report), PrinterStatus::Ok) << cups_->log();
  const std::optional<std::string> job = printer_.nextJob(kJobSeconds);
  ASSERT_TRUE(job.has_value()) << cups_->log();
  EXPECT_EQ(*job, cp437::printerUtf8(report));
}

TEST_F(RealPrintQueue, StoppedQueueKeepsTheJobUntilItStartsAgain) {
  makeDefault();
  ASSERT_EQ(cups_->admin({"cupsdisable", "grilli"}), "");
  const std::string report = "  Jäitä jäi jäljelle = 12\r\n";
  // lp takes the job into the queue: for the machine the printer took it.
  ASSERT_EQ(print(report), PrinterStatus::Ok) << cups_->log();
  const CommandResult queued = runCommand({"lpstat", "-o", "grilli"});
  EXPECT_NE(queued.out.find("grilli-"), std::string::npos) << queued.out;
  EXPECT_FALSE(printer_.jobWaiting());
  ASSERT_EQ(cups_->admin({"cupsenable", "grilli"}), "");
  const std::optional<std::string> job = printer_.nextJob(kJobSeconds);
  ASSERT_TRUE(job.has_value()) << cups_->log();
  EXPECT_EQ(*job, cp437::printerUtf8(report));
}

// A printer that cannot take the job, as the real lp tells it and as the
// machine then reads it.
struct Refusal {
  const char* name;
  std::function<void(CupsScheduler&)> arrange;
  const char* lpMessage;  // what lp says, word for word
  PrinterStatus status;   // NotReady: the machine's "Device timeout"
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RealPrintQueueRefusal : public RealPrintQueue, public testing::WithParamInterface<Refusal> {};

TEST_P(RealPrintQueueRefusal, ReadsAsThePrintersState) {
  GetParam().arrange(*cups_);
  if (HasFatalFailure()) return;
  EXPECT_EQ(lpSays(), std::string(GetParam().lpMessage) + "\n");
  EXPECT_EQ(print("x\r\n"), GetParam().status);
  // The user's own language changes lp's words, not what the machine reads.
  ScopedEnv german("LC_ALL", "de_DE.UTF-8");
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(print("x\r\n"), GetParam().status);
  EXPECT_FALSE(printer_.jobWaiting());
}

void setDefault(CupsScheduler& cups) { ASSERT_EQ(cups.admin({"lpadmin", "-d", "grilli"}), ""); }

INSTANTIATE_TEST_SUITE_P(
    Cups, RealPrintQueueRefusal,
    testing::Values(Refusal{"no_default_destination", [](CupsScheduler&) {},
                            grilli::test::kLpNoDefaultDestination, PrinterStatus::NotReady},
                    Refusal{"queue_rejects_jobs",
                            [](CupsScheduler& cups) {
                              setDefault(cups);
                              ASSERT_EQ(cups.admin({"cupsreject", "grilli"}), "");
                            },
                            grilli::test::kLpNotAcceptingJobs, PrinterStatus::NotReady},
                    Refusal{"scheduler_gone",
                            [](CupsScheduler& cups) {
                              setDefault(cups);
                              cups.stop();
                            },
                            grilli::test::kLpNoDefaultDestination, PrinterStatus::NotReady},
                    Refusal{"scheduler_gone_with_the_users_default",
                            [](CupsScheduler& cups) {
                              std::filesystem::create_directory(cups.home() / ".cups");
                              std::ofstream(cups.home() / ".cups" / "lpoptions")
                                  << "Default grilli\n";
                              cups.stop();
                            },
                            grilli::test::kLpOptionsDefaultMissing, PrinterStatus::NotReady},
                    // The scheduler's environment unsets LPDEST again at the end.
                    Refusal{"lpdest_names_no_queue",
                            [](CupsScheduler&) { setenv("LPDEST", "poissa", 1); },
                            grilli::test::kLpDestMissing, PrinterStatus::NotReady}),
    [](const auto& p) { return std::string(p.param.name); });

// The stand-in lp's failure of another kind is one the real lp has too.
TEST_F(RealPrintQueue, QueueNamedOnTheCommandLineThatIsNotThere) {
  EXPECT_EQ(lpSays("-d poissa"), std::string(grilli::test::kLpNoSuchQueue) + "\n");
}

}  // namespace
}  // namespace e2e
