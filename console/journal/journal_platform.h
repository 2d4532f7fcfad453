// A platform layered over any front end's platform that keeps the journal
// of the machine's inputs. The machine is deterministic once every answer
// of its platform is fixed, so the answers alone bring it back:
// - recording, every call goes through to the world and its answer is
//   written down;
// - resuming, the journal answers at the machine's own speed with nothing
//   shown or sounded, until it runs out; then the calls go through to the
//   world again (the steady clock going on from its last reading), recorded
//   as before, and the machine's screen is shown at its next wait;
// - watching, the journal answers at the speed it was recorded at, shown
//   and sounded, until it ends or the one who watches presses Esc or Break.
// The command interpreter's programs are the world's: only what the shell
// answered is in the journal, and a program that replaces this one is
// started for real and goes on with the journal itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/journal/journal_format.h"
#include "console/platform.h"

namespace journal {

// Where a growing journal goes, and what must happen around an exec.
class JournalSink {
 public:
  virtual ~JournalSink() = default;
  // Appends bytes; `durable` ones must outlast a power cut too (the player's
  // turn: the machine waits for a key).
  virtual void write(std::string_view bytes, bool durable) = 0;
  // Just before the program file is replaced by the next program, which
  // goes on from `section` of the journal: replaying it when `replaying`,
  // else starting that section.
  virtual void handOver(std::size_t section, bool replaying) {
    (void)section;
    (void)replaying;
  }
  // The exec failed: this program goes on.
  virtual void handOverFailed() {}
};

// The replay cannot go on: the journal asks for another answer than the
// machine asks for, or its replay takes longer than any whole game's.
struct ReplayFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A replay for watching is over: the journal has ended, or the one who
// watches pressed Esc or Break.
struct ReplayOver {};

// A language the journal was kept in that this build does not speak, if
// any: a resume reads each typed answer in the language it was typed in.
std::optional<std::string> unknownLanguage(const Journal& journal);

class JournalPlatform final : public console::Platform {
 public:
  enum class Mode { Record, Resume, Watch };

  struct Setup {
    Mode mode = Mode::Record;
    // Resume and Watch: the journal, and the section this program starts
    // (one past the journal's: a new section, recorded).
    const Journal* journal = nullptr;
    std::size_t section = 0;
    // Record and Resume write to it; every mode hands over through it.
    JournalSink* sink = nullptr;
    // Called once when a resumed chain goes on live.
    std::function<void()> resumed;
    // The programs' language: `speak` makes them speak one, the journal's
    // where the replay begins and where it reaches a change of it;
    // `liveLanguage`, when not empty, is the one they speak once a resume
    // goes live, recorded there when it is another.
    std::function<void(const std::string&)> speak;
    std::string liveLanguage;
    // The longest a resume may replay, on the world's steady clock.
    double replaySeconds = 10;
  };

  // `file`: the program that starts on this platform, as its section names
  // it. Throws ReplayFailed when the journal's section is another program's.
  JournalPlatform(console::Platform& world, const std::string& file, Setup setup);
  ~JournalPlatform() override;
  JournalPlatform(const JournalPlatform&) = delete;
  JournalPlatform& operator=(const JournalPlatform&) = delete;

  // The chain has ended by itself with this exit status: the journal is
  // finished (a resume that had not yet run out goes live to say so).
  void finish(int exitStatus);
  // Whether the answers come from the world now.
  bool live() const { return state_ == State::Live; }

  void present(const console::Screen& screen) override;
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  void leaveKeys(const std::vector<console::Key>& keys) override;
  bool hasBreakKey() const override;
  bool takeBreak() override;
  double monotonicSeconds() override;
  double secondsSinceMidnight() override;
  void playTone(int hertz, double seconds) override;
  void bell() override;
  console::PrinterStatus printerWrite(std::string_view bytes) override;
  console::PrinterStatus printerFinish() override;
  console::ShellStatus runShell(std::string_view commandLine) override;
  console::ExecStatus checkProgram(std::string_view file) override;
  console::ExecStatus execProgram(std::string_view file) override;

 private:
  enum class State { Live, Replaying, Watching };

  // ---- replaying ----
  // The record that answers next, or null once the journal has run out
  // (which a resume takes as its cue to go live, a watch as its end).
  const Record* next();
  // The same without those consequences: null at the journal's end.
  const Record* upcoming();
  // The next record, which must be of one of the tags; null once the
  // journal has run out and the platform is live.
  const Record* expect(std::initializer_list<Tag> tags);
  // Takes one answer of the next record; its time, for the runs of times.
  std::uint64_t consume();
  void goLive();
  // Shows the world the screen that the replay did not, before a wait.
  void presentOwed();
  void watchTime(std::uint64_t steady);
  void watchKeys(double seconds);
  void beginSection(const Record& program);
  bool sectionLooksAtKeys(std::size_t programRecord) const;

  // ---- recording ----
  std::uint64_t worldSteady();
  void flush(bool durable);
  void recorded();

  console::Platform& world_;
  State state_;
  const Journal* journal_;
  JournalSink* sink_;
  std::function<void()> resumed_;
  std::function<void(const std::string&)> speak_;
  std::string liveLanguage_;
  std::string language_;  // the replay's now
  double replaySeconds_;

  std::size_t record_ = 0;    // the next record to answer from
  std::uint64_t answer_ = 0;  // answers of it already given
  std::uint64_t round_ = 0;   // inside a run of records: the rounds begun
  std::size_t loop_ = 0;      // and its Repeat record
  std::uint64_t looks_ = 0;   // looks for a Break that found none since the last record
  std::size_t sections_ = 0;  // in the journal, the running program's included
  bool breakKey_ = false;     // the replayed section's keyboard
  std::uint64_t steady_ = 0;  // the section's last time of the steady clock
  std::uint64_t wall_ = 0;    // and of the wall clock
  std::int64_t offset_ = 0;   // the machine's steady clock less the world's
  double replayStart_ = 0;
  std::uint64_t calls_ = 0;
  std::uint64_t looksAfterEnd_ = 0;
  // Watching: the world's time at the first time of the journal shown.
  bool watchStarted_ = false;
  double watchWorld_ = 0;
  std::uint64_t watchJournal_ = 0;

  // What the replay did not hand the world: the screen to show, what was
  // printed since the last print job ended, the keys a program left.
  std::unique_ptr<console::Screen> latest_;
  bool owed_ = false;
  std::string printed_;
  std::vector<console::Key> left_;

  JournalWriter writer_;
  std::vector<console::Key> scratch_;
};

}  // namespace journal
