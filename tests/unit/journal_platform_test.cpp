// The journal's platform call by call: what a resume gives back and what it
// hands the world when it goes live, what it refuses, and a replay watched
// at the recorded pace.
#include "console/journal/journal_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/run_program.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"

namespace journal {
namespace {

using grilli::test::ScriptedPlatform;

// Recording and reading back use the same identity, or read below would throw.
constexpr std::string_view kIdentity = "platform test";

class Bytes : public JournalSink {
 public:
  // The flag beside the bytes makes no difference here: everything is kept in memory in the order
  // it came.
  void write(std::string_view bytes, bool) override { all += bytes; }
  // Starts with the header, so that the whole string can be read as a journal at any time. A test
  // that wants a language in the header sets this anew before recording.
  std::string all = JournalWriter::header(kIdentity);
};

// A world that keeps the keys handed to the next program, and whose Break
// comes at a look of its own choosing.
class World : public ScriptedPlatform {
 public:
  void leaveKeys(const std::vector<console::Key>& keys) override { left = keys; }
  // Counts each look that reaches this world, so a test can tell replayed looks from live ones.
  // The count is 1 at the first look, so -1 never matches.
  bool takeBreak() override { return ++looks == breakAtLook || ScriptedPlatform::takeBreak(); }
  std::vector<console::Key> left;
  int looks = 0;
  int breakAtLook = -1;
};

// Throws the reader's reason, so that a refused journal fails the test there and no test works on
// an absent one.
Journal read(const std::string& bytes) {
  ReadResult r =
      readJournal({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, kIdentity);
  if (!r.journal) throw std::runtime_error(r.fault);
  return std::move(*r.journal);
}

// The journal of `calls` made on a recording platform over `world`, as an
// end of the program just before the chain's own end leaves it.
Journal recorded(console::Platform& world, const char* program,
                 const std::function<void(JournalPlatform&)>& calls) {
  // Declared before the platform, which holds a pointer to it and so must go first.
  Bytes sink;
  JournalPlatform::Setup setup;
  setup.sink = &sink;
  JournalPlatform p(world, program, setup);
  calls(p);
  p.finish(0);
  std::string bytes = sink.all;
  // Status 0 fits in one byte, so the record is two bytes long; a status of 128 or more would take
  // three. Without the end, a resume has something to go on from.
  bytes.resize(bytes.size() - 2);  // the end's record: its tag and status
  return read(bytes);
}

// Keeps only the address of the journal, which must outlive the platform made from this.
JournalPlatform::Setup resume(const Journal& j, std::size_t section = 0) {
  JournalPlatform::Setup s;
  s.mode = JournalPlatform::Mode::Resume;
  s.journal = &j;
  s.section = section;
  return s;
}

// The recording ends at 5 s while the new world's clock stands at 1000 s. Live readings go on from
// the recorded one, so two more seconds there read as 7 and not as 1002.
TEST(JournalPlatform, TheSteadyClockGoesOnFromItsLastReadingInAnotherWorld) {
  World world;
  world.advance(5);
  const Journal j =
      recorded(world, "a", [](JournalPlatform& p) { EXPECT_EQ(p.monotonicSeconds(), 5.0); });
  World later;
  later.advance(1000);
  JournalPlatform p(later, "a", resume(j));
  EXPECT_EQ(p.monotonicSeconds(), 5.0);  // replayed
  // Giving the last recorded answer does not yet make the platform live; the next question does.
  EXPECT_FALSE(p.live());
  EXPECT_EQ(p.monotonicSeconds(), 5.0);  // live, and no time has passed since
  EXPECT_TRUE(p.live());
  later.advance(2);
  EXPECT_EQ(p.monotonicSeconds(), 7.0);
}

// Three looks without a Break, one with it and one more without. The time of day read after them
// is still in the journal, so the looks before it must be answered from there, and the first look
// past it is the first to reach the world.
TEST(JournalPlatform, ABreakComesBackAtTheSameLook) {
  World world;
  world.breakAtLook = 4;
  const Journal j = recorded(world, "a", [](JournalPlatform& p) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.takeBreak());
    EXPECT_TRUE(p.takeBreak());
    EXPECT_FALSE(p.takeBreak());
    EXPECT_EQ(p.secondsSinceMidnight(), 12 * 3600.0);
  });
  World later;
  JournalPlatform p(later, "a", resume(j));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.takeBreak());
  EXPECT_TRUE(p.takeBreak());
  EXPECT_FALSE(p.takeBreak());
  EXPECT_EQ(p.secondsSinceMidnight(), 12 * 3600.0);
  EXPECT_EQ(later.looks, 0);  // none of it asked the world
  EXPECT_FALSE(p.takeBreak());
  EXPECT_EQ(later.looks, 1);
}

// The name is checked as the platform is made, and the kind of each question as it is asked: this
// journal holds a steady reading next, so asking for the time of day fails.
TEST(JournalPlatform, AnotherProgramsJournalOrAnotherAskFailsTheReplay) {
  World world;
  const Journal j = recorded(world, "launcher", [](JournalPlatform& p) { p.monotonicSeconds(); });
  World later;
  EXPECT_THROW(JournalPlatform(later, "keski.PEL", resume(j)), ReplayFailed);
  JournalPlatform p(later, "launcher", resume(j));
  EXPECT_THROW(p.secondsSinceMidnight(), ReplayFailed);
}

// A world whose clock moves on a thousand seconds at each look.
class SlowWorld : public World {
 public:
  // Moves only when asked, so the time limit of a replay can be passed without any real waiting.
  double monotonicSeconds() override { return seconds_ += 1000; }

 private:
  double seconds_ = 0;
};

// Three resumes: one that asks for no language, one that asks for fi and records it, and one of
// the journal that the second left behind.
TEST(JournalPlatform, AResumeSpeaksTheJournalsLanguagesThenTheOneAskedAndRecordsTheChange) {
  Bytes sink;
  sink.all = JournalWriter::header(kIdentity, "en");
  {
    World world;
    JournalPlatform::Setup setup;
    setup.sink = &sink;
    JournalPlatform p(world, "a", setup);
    p.monotonicSeconds();
    p.finish(0);
  }
  sink.all.resize(sink.all.size() - 2);  // the end's record
  const Journal j = read(sink.all);
  std::vector<std::string> spoken;
  // The first reading uses up the journal and the second goes live, which is where the language
  // asked for takes over.
  const auto resumeIn = [&spoken](const Journal& journal, const std::string& asked, Bytes* to) {
    World world;
    JournalPlatform::Setup setup = resume(journal);
    setup.sink = to;
    setup.speak = [&spoken](const std::string& code) { spoken.push_back(code); };
    setup.liveLanguage = asked;
    JournalPlatform p(world, "a", setup);
    p.monotonicSeconds();  // replayed
    p.monotonicSeconds();  // live
    p.finish(0);
  };
  resumeIn(j, "", nullptr);
  EXPECT_EQ(spoken, std::vector<std::string>{"en"});  // asked for none: the game's own
  spoken.clear();
  // Begins with the bytes being resumed, because the resumed platform writes to its sink only what
  // is new after them.
  Bytes changed;
  changed.all = sink.all;
  resumeIn(j, "fi", &changed);
  EXPECT_EQ(spoken, (std::vector<std::string>{"en", "fi"}));
  // A later resume replays the change where it was made.
  changed.all.resize(changed.all.size() - 2);
  spoken.clear();
  // The temporary journal lives until this call returns, and the platform that points to it is
  // gone by then. No language is asked for, so the fi heard here can only come from the record.
  resumeIn(read(changed.all), "", nullptr);
  EXPECT_EQ(spoken, (std::vector<std::string>{"en", "fi"}));
}

// One folded run of 100000 looks is a few bytes to read but long to replay, so the limit has to
// hold inside a run too. The clock gains 1000 s at each reading, far past the 60 allowed.
TEST(JournalPlatform, AReplayThatTakesTooLongFails) {
  World world;
  const Journal j = recorded(world, "a", [](JournalPlatform& p) {
    std::vector<console::Key> keys;
    for (int i = 0; i < 100000; ++i) p.collectKeys(0, keys);
  });
  ASSERT_LE(j.records.size(), 3u);  // the empty looks are one run
  SlowWorld later;
  JournalPlatform::Setup setup = resume(j);
  setup.replaySeconds = 60;
  JournalPlatform p(later, "a", setup);
  std::vector<console::Key> keys;
  EXPECT_THROW(
      {
        for (int i = 0; i < 100000; ++i) p.collectKeys(0, keys);
      },
      ReplayFailed);
}

// The first job has its finish in the journal and must not come out on paper again. The second
// lacks it, so its replayed writes are held back, and the live finish hands the world both pieces
// together.
TEST(JournalPlatform, APrintJobThatTheEndCutShortIsPrintedWholeAndOnce) {
  World world;
  const Journal j = recorded(world, "a", [](JournalPlatform& p) {
    p.printerWrite("first job\r\n");
    p.printerFinish();
    p.printerWrite("one ");
    p.printerWrite("two\r\n");
  });
  World later;
  JournalPlatform p(later, "a", resume(j));
  EXPECT_EQ(p.printerWrite("first job\r\n"), console::PrinterStatus::Ok);
  EXPECT_EQ(p.printerFinish(), console::PrinterStatus::Ok);
  EXPECT_EQ(p.printerWrite("one "), console::PrinterStatus::Ok);
  EXPECT_EQ(p.printerWrite("two\r\n"), console::PrinterStatus::Ok);
  EXPECT_EQ(later.printed, "");
  EXPECT_EQ(p.printerFinish(), console::PrinterStatus::Ok);  // live
  EXPECT_EQ(later.printed, "one two\r\n");
  EXPECT_TRUE(later.printerFinished);
}

// Leaving keys and starting b are both replayed, yet the world has to be given the program and, if
// b has not looked yet, the keys. Once a look by b is in the journal, handing the keys over would
// give them twice.
TEST(JournalPlatform, TheKeysAProgramLeftReachTheNextWhenTheJournalEndsBeforeItLooks) {
  for (const bool nextLooks : {false, true}) {
    SCOPED_TRACE(nextLooks ? "the next program looked" : "the journal ends as it starts");
    World world;
    const Journal j = recorded(world, "a", [nextLooks](JournalPlatform& p) {
      p.leaveKeys({"q", "r"});
      EXPECT_EQ(p.execProgram("b"), console::ExecStatus::Ok);
      std::vector<console::Key> keys;
      if (nextLooks) p.collectKeys(0, keys);
    });
    ASSERT_EQ(j.sections.size(), 2u);
    World later;
    JournalPlatform p(later, "a", resume(j));
    p.leaveKeys({"q", "r"});
    EXPECT_EQ(p.execProgram("b"), console::ExecStatus::Ok);
    EXPECT_EQ(later.execs, std::vector<std::string>{"b"});
    const std::vector<console::Key> handed =
        nextLooks ? std::vector<console::Key>{} : std::vector<console::Key>{"q", "r"};
    EXPECT_EQ(later.left, handed);
  }
}

// Records a program in one world and watches it in another by running the same body. The watcher's
// world has no keys of its own, so the polling loops can end only by the journal's keys.
TEST(JournalPlatform, AWatchShowsAndSoundsAtTheRecordedPaceUntilItsEnd) {
  World world;
  world.recordFrames = true;
  world.key("a", 2.0).key("b", 3.0);
  console::ProgramInfo info{"W"};
  const auto body = [](console::Console& con) {
    for (int i = 0; i < 2; ++i) {
      while (con.pollKey().empty()) {
      }
      con.printText("key");
      con.tone(440, 18.2f);
    }
    con.pause(1);
  };
  Bytes sink;
  {
    JournalPlatform::Setup setup;
    setup.sink = &sink;
    JournalPlatform p(world, "w", setup);
    EXPECT_EQ(console::runConsoleProgram(p, info, body), 0);
    p.finish(0);
  }
  const Journal j = read(sink.all);
  World watcher;
  watcher.recordFrames = true;
  JournalPlatform::Setup setup;
  setup.mode = JournalPlatform::Mode::Watch;
  setup.journal = &j;
  JournalPlatform p(watcher, "w", setup);
  EXPECT_EQ(console::runConsoleProgram(p, info, body), 0);
  // As many frames as when recorded: the watch draws all along and not just at its end.
  EXPECT_EQ(watcher.frames.size(), world.frames.size());
  ASSERT_EQ(watcher.tones.size(), 2u);
  // The second key came three seconds after the first, and so it does here.
  EXPECT_NEAR(watcher.tones[1].start - watcher.tones[0].start,
              world.tones[1].start - world.tones[0].start, 0.01);
  // Measured from the first tone in each world, so a different wait before the first key does not
  // matter; what follows it must take as long as it did.
  EXPECT_NEAR(watcher.now(), world.now() - world.tones[0].start + watcher.tones[0].start, 0.05);
}

// No second key is scripted, so the world gives up after its idle limit and the program ends by an
// exception, without a finish. The journal thus has no end record and stops while the program
// waits.
TEST(JournalPlatform, AWatchOfAJournalCutOffShowsWhatItsLastKeyBrought) {
  const auto body = [](console::Console& con) {
    con.printText("before");
    while (con.pollKey().empty()) {
    }
    con.printText("after");
    while (con.pollKey().empty()) {
    }
  };
  World world;
  world.key("a", 1.0);
  world.idleLimit = 5;
  Bytes sink;
  {
    JournalPlatform::Setup setup;
    setup.sink = &sink;
    JournalPlatform p(world, "w", setup);
    EXPECT_THROW(console::runConsoleProgram(p, {"W"}, body), grilli::test::ScriptExhausted);
  }
  const Journal j = read(sink.all);
  World watcher;
  JournalPlatform::Setup setup;
  setup.mode = JournalPlatform::Mode::Watch;
  setup.journal = &j;
  JournalPlatform p(watcher, "w", setup);
  // The same body runs out of answers in its second loop. What was printed after the first key
  // must be on the screen by then.
  EXPECT_THROW(console::runConsoleProgram(p, {"W"}, body), ReplayOver);
  EXPECT_EQ(grilli::test::rowText(watcher.screen(), 2), "after");
}

// The recording waits about ten seconds for b, and the watcher's own key comes at 4 s, in the
// middle of that wait. It ends the watch and is never given to the program: the first call returns
// a alone, and the second throws.
TEST(JournalPlatform, EscOrABreakStopsAWatch) {
  World world;
  world.key("a", 1.0).key("b", 10.0);
  const Journal j = recorded(world, "w", [](JournalPlatform& p) {
    std::vector<console::Key> keys;
    while (keys.size() < 2) p.collectKeys(1e9, keys);
  });
  for (const console::Key& stop : {console::Key("\x1b"), console::Key("\x03")}) {
    World watcher;
    watcher.key(stop, 4.0);
    JournalPlatform::Setup setup;
    setup.mode = JournalPlatform::Mode::Watch;
    setup.journal = &j;
    JournalPlatform p(watcher, "w", setup);
    std::vector<console::Key> keys;
    p.collectKeys(1e9, keys);
    EXPECT_EQ(keys, std::vector<console::Key>{"a"});
    EXPECT_THROW(p.collectKeys(1e9, keys), ReplayOver);
    EXPECT_NEAR(watcher.now(), 4.0, 0.01);  // stopped at the Esc, not at b
  }
}

}  // namespace
}  // namespace journal
