// Whole games of the launcher and the level it starts, recorded in the
// journal as they are played; then, for every point at which the journal
// was written out (where an end of the program may have cut it off), the
// game resumed from what was written by then: it shows the very screen that
// was shown last before the cut, and then plays on exactly as the game that
// was never cut off, frame for frame, to the same report and end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/journal/journal_platform.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"
#include "web/game_programs.h"

namespace {

using grilli::test::screenText;
using grilli::test::ScriptedPlatform;
using grilli::test::ScriptExhausted;
using journal::JournalPlatform;

constexpr std::string_view kIdentity = "resume test";
constexpr double kKeyGap = 0.5;

// The wall clock stands still, as in the tests of the real front ends: the
// game reseeds from it, and a game that is to play on alike must draw alike.
class World : public ScriptedPlatform {
 public:
  explicit World(double clock) : clock_(clock) {
    recordFrames = true;
    // Past the siren and the pause after it, in a world whose last key
    // came before a resume.
    idleLimit = 60;
  }
  double secondsSinceMidnight() override { return clock_; }

 private:
  double clock_;
};

struct Script {
  const char* name;
  const char* program;
  double clock;
  // One event every half second: a key, "break" for a Break, or "-" for
  // none.
  std::vector<std::string> events;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

struct Event {
  double time;
  std::string what;  // a key, or "break"
};

// The script's events, each at its own time.
std::vector<Event> timeline(const Script& s) {
  std::vector<Event> events;
  for (std::size_t i = 0; i < s.events.size(); ++i) {
    const std::string& e = s.events[i];
    if (e == "-") continue;
    events.push_back({kKeyGap * static_cast<double>(i + 1), e == "Enter"    ? "\r"
                                                            : e == "Escape" ? "\x1b"
                                                                            : e});
  }
  return events;
}

// The events from the one numbered `from` on.
void schedule(World& w, const std::vector<Event>& events, std::size_t from) {
  for (std::size_t i = from; i < events.size(); ++i) {
    if (events[i].what == "break") {
      w.breakAfter(events[i].time - w.lastScheduled());
    } else {
      w.keyAt(events[i].time, events[i].what);
    }
  }
}

// The journal as it is written, and what the world had shown and done at
// each write.
class Recording : public journal::JournalSink {
 public:
  struct Point {
    std::size_t bytes;
    bool durable;  // before a wait for the player
    double now;
    std::size_t delivered;  // the script's events taken by then
    std::size_t frames;     // frames shown by then
    std::size_t printed;    // bytes printed by then
  };

  Recording(const World& world, std::size_t events)
      : world_(world), events_(events), bytes_(journal::JournalWriter::header(kIdentity)) {}

  void write(std::string_view bytes, bool durable) override {
    bytes_ += bytes;
    points_.push_back({bytes_.size(), durable, world_.now(), events_ - world_.pendingEvents(),
                       world_.frames.size(), world_.printed.size()});
  }

  const std::string& bytes() const { return bytes_; }
  const std::vector<Point>& points() const { return points_; }

 private:
  const World& world_;
  std::size_t events_;
  std::string bytes_;
  std::vector<Point> points_;
};

struct Outcome {
  std::optional<int> status;  // empty when the script ran out first
  std::vector<console::Screen> frames;
  std::string printed;
};

// Runs the chain from `program` on a host of the game's programs over the
// world, the journal layered over the host as the page layers it.
std::optional<int> runChain(World& world, const char* program, JournalPlatform::Setup setup) {
  web::ProgramHost host = web::gameHost(world);
  JournalPlatform journal(host, program, std::move(setup));
  try {
    const int status = host.run(program, &journal);
    journal.finish(status);
    return status;
  } catch (const ScriptExhausted&) {
    return std::nullopt;
  }
}

journal::Journal read(const std::string& bytes) {
  const auto r = journal::readJournal(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, kIdentity);
  if (!r.journal) throw std::runtime_error("the journal does not read: " + r.fault);
  return *r.journal;
}

class JournalResume : public testing::TestWithParam<Script> {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(GRILLI_GAME_DIR);
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST_P(JournalResume, FromEveryWriteShowsTheLastScreenAndPlaysOnAlike) {
  const Script& script = GetParam();
  const std::vector<Event> events = timeline(script);
  World world(script.clock);
  schedule(world, events, 0);
  Recording recording(world, events.size());
  JournalPlatform::Setup record;
  record.sink = &recording;
  const std::optional<int> status = runChain(world, script.program, record);
  ASSERT_TRUE(status) << "the script ran out before the game ended:\n"
                      << screenText(world.screen());
  ASSERT_TRUE(read(recording.bytes()).finished());
  ASSERT_GT(recording.points().size(), 5u);

  for (const Recording::Point& cut : recording.points()) {
    SCOPED_TRACE(testing::Message()
                 << "cut after " << cut.bytes << " bytes, at " << cut.now << " s");
    const journal::Journal prefix = read(recording.bytes().substr(0, cut.bytes));
    if (prefix.finished()) continue;
    World resumed(script.clock);
    resumed.advance(cut.now);
    schedule(resumed, events, cut.delivered);
    int announced = 0;
    JournalPlatform::Setup resume;
    resume.mode = JournalPlatform::Mode::Resume;
    resume.journal = &prefix;
    resume.resumed = [&announced] { ++announced; };
    EXPECT_EQ(runChain(resumed, script.program, resume), status);
    EXPECT_EQ(announced, 1);
    // The first frame is the one shown last before the cut; where the cut
    // came between a key and the screen it brings, that screen. Every frame
    // after it is the uninterrupted game's.
    ASSERT_FALSE(resumed.frames.empty());
    // Before any frame the world showed nothing but the blank screen.
    std::size_t from = cut.frames == 0 ? 0 : cut.frames - 1;
    if (!cut.durable && from + 1 < world.frames.size() &&
        !(resumed.frames.front() == world.frames[from])) {
      ++from;
    }
    std::vector<console::Screen> expected(world.frames.begin() + static_cast<std::ptrdiff_t>(from),
                                          world.frames.end());
    // A world that starts blank sees no change in a blank screen.
    if (!expected.empty() && expected.front() == console::Screen{})
      expected.erase(expected.begin());
    ASSERT_EQ(resumed.frames.size(), expected.size()) << screenText(resumed.frames.front());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(screenText(resumed.frames[i]), screenText(expected[i])) << "frame " << i;
      ASSERT_TRUE(resumed.frames[i] == expected[i]) << "frame " << i;
    }
    // A print job is printed once, whole.
    EXPECT_EQ(resumed.printed, world.printed.substr(cut.printed));
  }
}

// The keys of a whole game at the keski level from the launcher: the price
// of 9, a day, a loan of 1000 mk and a day that wins, the report printed.
const Script kWin{
    "won_and_printed", "launcher", 43200, {"x",     "x", "2", "1",     "9", "Enter", "9", "x",
                                           "x",     "8", "e", "Enter", "1", "0",     "0", "0",
                                           "Enter", "9", "x", "x",     "1", "Enter", "x"}};

INSTANTIATE_TEST_SUITE_P(
    Games, JournalResume,
    testing::Values(kWin,
                    Script{"break_in_a_line", "helppo.PEL", 43200, {"1", "9", "break", "-", "x"}},
                    Script{"caught_and_the_siren",
                           "keski.PEL",
                           30019,
                           {"7", "k", "Enter", "x", "-", "-", "-", "-", "-", "-", "-", "-", "-",
                            "x", "-", "-", "-", "-", "x"}},
                    Script{"left_at_the_menu", "launcher", 43200, {"x", "x", "Escape"}}),
    [](const testing::TestParamInfo<Script>& p) { return std::string(p.param.name); });

}  // namespace
