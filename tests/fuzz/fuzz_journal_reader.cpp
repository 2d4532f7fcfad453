// Any bytes as a journal: refused, or read into records within their limits
// that the game's chain then replays until the records run out, a record
// fails to fit what the machine asks, or the replay runs past its time.
// Never a crash, a hang or a replay that runs away.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "console/journal/journal_platform.h"
#include "tests/support/null_platform.h"
#include "web/game_programs.h"

namespace {

constexpr std::string_view kIdentity = "fuzz";

// The world behind a resume: its steady clock is real (the replay's time
// limit reads it), and the first call that reaches it otherwise ends the run.
struct WentLive {};

class Stop : public grilli::test::NullPlatform {
 public:
  void present(const console::Screen&) override { throw WentLive{}; }
  void collectKeys(double, std::vector<console::Key>&) override { throw WentLive{}; }
  bool takeBreak() override { throw WentLive{}; }
  double monotonicSeconds() override {
    const std::chrono::duration<double> t = std::chrono::steady_clock::now().time_since_epoch();
    return t.count();
  }
  double secondsSinceMidnight() override { throw WentLive{}; }
  console::PrinterStatus printerWrite(std::string_view) override { throw WentLive{}; }
  console::PrinterStatus printerFinish() override { throw WentLive{}; }
  console::ShellStatus runShell(std::string_view) override { throw WentLive{}; }
  console::ExecStatus checkProgram(std::string_view) override { throw WentLive{}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const journal::ReadResult r = journal::readJournal({data, size}, kIdentity);
  if (!r.journal) {
    if (r.fault.empty()) std::abort();
    return 0;
  }
  const journal::Journal& j = *r.journal;
  if (j.wholeBytes > size || j.records.size() > journal::kMaxAnswers) std::abort();
  if (j.records.empty()) return 0;
  Stop world;
  web::ProgramHost host = web::gameHost(world);
  journal::JournalPlatform::Setup setup;
  setup.mode = journal::JournalPlatform::Mode::Resume;
  setup.journal = &j;
  setup.replaySeconds = 5;
  const std::string& first = j.records.front().file;
  try {
    journal::JournalPlatform resumed(host, first, setup);
    host.run(first, &resumed);
  } catch (const WentLive&) {
  } catch (const journal::ReplayFailed&) {
  }
  return 0;
}
