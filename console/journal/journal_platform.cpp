#include "console/journal/journal_platform.h"

#include <algorithm>
#include <cmath>

#include "language/catalogue.h"
#include "language/language.h"

namespace journal {

namespace {

// A wait at least this long is a wait for the player: what was recorded
// goes out before it. Shorter ones (a busy loop's polls) gather.
constexpr double kFlushWaitSeconds = 0.1;
// A wait that returns this much before its time ended early (a Break).
constexpr double kEarlySeconds = 0.001;
// How often a resume looks at the world's clock for its time limit.
constexpr std::uint64_t kCallsPerTimeCheck = 4096;
// A watch whose journal has ended lets the machine look for a Break this
// often on its way to its next wait.
constexpr std::uint64_t kLooksAfterEnd = 1 << 20;

std::uint64_t microseconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint64_t>(std::llround(std::min(seconds, 1e15) * 1e6));
}

double seconds(std::uint64_t microseconds) { return static_cast<double>(microseconds) / 1e6; }

bool stopsWatching(const console::Key& k) { return k == "\x1b" || k == "\x03"; }

}  // namespace

JournalPlatform::JournalPlatform(console::Platform& world, const std::string& file, Setup setup)
    : world_(world),
      state_(setup.mode == Mode::Record   ? State::Live
             : setup.mode == Mode::Resume ? State::Replaying
                                          : State::Watching),
      journal_(setup.journal),
      sink_(setup.sink),
      resumed_(std::move(setup.resumed)),
      speak_(std::move(setup.speak)),
      liveLanguage_(std::move(setup.liveLanguage)),
      replaySeconds_(setup.replaySeconds) {
  if (state_ == State::Live) {
    sections_ = setup.section + 1;
    writer_.program(file, world_.hasBreakKey());
    return;
  }
  if (!journal_) throw ReplayFailed(language::utf8(MSG("ei toistettavaa päiväkirjaa")));
  // The language spoken where this program's section begins.
  language_ = journal_->language;
  const std::size_t begins = setup.section < journal_->sections.size()
                                 ? journal_->sections[setup.section]
                                 : journal_->records.size();
  for (std::size_t i = 0; i < begins; ++i) {
    if (journal_->records[i].tag == Tag::Language) language_ = journal_->records[i].file;
  }
  if (speak_ && !language_.empty()) speak_(language_);
  replayStart_ = world_.monotonicSeconds();
  sections_ = journal_->sections.size();
  if (setup.section >= sections_) {
    // The journal ended as this program started.
    if (state_ == State::Watching) throw ReplayOver{};
    record_ = journal_->records.size();
    goLive();
    writer_.program(file, world_.hasBreakKey());
    ++sections_;
    return;
  }
  record_ = journal_->sections[setup.section];
  const Record& program = journal_->records[record_];
  if (program.file != file)
    throw ReplayFailed(
        language::format(language::utf8(MSG("päiväkirja jatkuu ohjelmassa %s")), {program.file}));
  beginSection(program);
  ++record_;
}

JournalPlatform::~JournalPlatform() = default;

// ---- replaying -------------------------------------------------------------

const Record* JournalPlatform::upcoming() {
  for (;;) {
    if (record_ >= journal_->records.size()) return nullptr;
    const Record& r = journal_->records[record_];
    if (r.tag == Tag::Language) {
      // The programs spoke another language from here on.
      language_ = r.file;
      if (speak_) speak_(language_);
      ++record_;
      continue;
    }
    if (r.tag != Tag::Repeat) return &r;
    // A run of records: back to its first for each round.
    if (round_ < r.count) {
      ++round_;
      loop_ = record_;
      record_ -= r.group;
      continue;
    }
    round_ = 0;
    ++record_;
  }
}

const Record* JournalPlatform::next() {
  if (state_ == State::Live) return nullptr;
  if (state_ == State::Replaying && ++calls_ % kCallsPerTimeCheck == 0 &&
      world_.monotonicSeconds() - replayStart_ > replaySeconds_) {
    throw ReplayFailed(language::utf8(MSG("toisto kestää kauemmin kuin yksikään peli")));
  }
  if (const Record* r = upcoming()) return r;
  if (state_ == State::Watching) throw ReplayOver{};
  goLive();
  return nullptr;
}

const Record* JournalPlatform::expect(std::initializer_list<Tag> tags) {
  const Record* r = next();
  if (!r) return nullptr;
  if (std::find(tags.begin(), tags.end(), r->tag) == tags.end()) {
    throw ReplayFailed(language::utf8(MSG("päiväkirja ei sovi ohjelmaan")));
  }
  return r;
}

std::uint64_t JournalPlatform::consume() {
  const Record& r = journal_->records[record_];
  std::uint64_t v = r.valueAt(answer_);
  if (round_ > 0) {
    // Each round of a run moves the clocks on by the same steps.
    const Record& run = journal_->records[loop_];
    const bool steady = r.tag == Tag::Steady || r.tag == Tag::Keys || r.tag == Tag::Early;
    const std::int64_t shift = r.tag == Tag::Wall ? run.wallShift : steady ? run.steadyShift : 0;
    v = static_cast<std::uint64_t>(static_cast<std::int64_t>(v) +
                                   static_cast<std::int64_t>(round_) * shift);
  }
  if (++answer_ == r.count) {
    ++record_;
    answer_ = 0;
  }
  looks_ = 0;
  return v;
}

void JournalPlatform::beginSection(const Record& program) {
  breakKey_ = program.breakKey;
  steady_ = 0;
  wall_ = 0;
  looks_ = 0;
}

bool JournalPlatform::sectionLooksAtKeys(std::size_t programRecord) const {
  for (std::size_t i = programRecord + 1; i < journal_->records.size(); ++i) {
    switch (journal_->records[i].tag) {
      case Tag::Program: return false;
      case Tag::Keys:
      case Tag::Nothing:
      case Tag::Early: return true;
      default: break;
    }
  }
  return false;
}

void JournalPlatform::goLive() {
  state_ = State::Live;
  // The machine's steady clock goes on from its last reading.
  offset_ = static_cast<std::int64_t>(steady_) -
            static_cast<std::int64_t>(microseconds(world_.monotonicSeconds()));
  writer_ = JournalWriter(steady_, wall_);
  if (!liveLanguage_.empty() && liveLanguage_ != language_) {
    language_ = liveLanguage_;
    if (speak_) speak_(language_);
    writer_.language(language_);
  }
  // The world is shown the machine's screen at its next wait, as it was then
  // (the program may draw more before it, and shows that itself).
  owed_ = latest_ != nullptr;
  // A print job that the end cut short is printed whole.
  if (!printed_.empty()) {
    world_.printerWrite(printed_);
    printed_.clear();
  }
  if (resumed_) resumed_();
}

void JournalPlatform::watchTime(std::uint64_t steady) {
  if (!watchStarted_) {
    watchStarted_ = true;
    watchWorld_ = world_.monotonicSeconds();
    watchJournal_ = steady;
  }
  const double due = watchWorld_ + seconds(steady - std::min(steady, watchJournal_));
  // At least one look, so that Esc stops even a replay that runs late.
  do {
    watchKeys(std::max(0.0, due - world_.monotonicSeconds()));
  } while (world_.monotonicSeconds() < due);
}

void JournalPlatform::watchKeys(double wait) {
  scratch_.clear();
  world_.collectKeys(wait, scratch_);
  const bool stop = std::any_of(scratch_.begin(), scratch_.end(), stopsWatching);
  if (world_.takeBreak() || stop) throw ReplayOver{};
}

// ---- recording -------------------------------------------------------------

std::uint64_t JournalPlatform::worldSteady() {
  const std::int64_t now =
      static_cast<std::int64_t>(microseconds(world_.monotonicSeconds())) + offset_;
  steady_ = std::max(steady_, static_cast<std::uint64_t>(std::max<std::int64_t>(now, 0)));
  return steady_;
}

void JournalPlatform::recorded() { looks_ = 0; }

void JournalPlatform::flush(bool durable) {
  if (!sink_) return;
  std::string bytes = writer_.take();
  if (bytes.empty() && !durable) return;
  sink_->write(bytes, durable);
}

void JournalPlatform::finish(int exitStatus) {
  if (state_ == State::Watching) return;
  if (state_ == State::Replaying) goLive();
  presentOwed();
  writer_.end(exitStatus);
  recorded();
  flush(true);
}

// ---- the platform ----------------------------------------------------------

void JournalPlatform::present(const console::Screen& screen) {
  if (state_ == State::Replaying) {
    // Kept, not pointed at: the program may end before the world sees it.
    if (!latest_) latest_ = std::make_unique<console::Screen>();
    if (!(*latest_ == screen)) *latest_ = screen;
    return;
  }
  owed_ = false;
  world_.present(screen);
}

void JournalPlatform::presentOwed() {
  if (!owed_) return;
  owed_ = false;
  world_.present(*latest_);
}

void JournalPlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  if (const Record* r = expect({Tag::Keys, Tag::Nothing, Tag::Early})) {
    const std::uint64_t t = consume();
    left_.clear();
    if (r->tag == Tag::Nothing) return;
    steady_ = t;
    if (state_ == State::Watching) watchTime(t);
    keys.insert(keys.end(), r->keys.begin(), r->keys.end());
    return;
  }
  presentOwed();
  const double wait = std::max(maxSeconds, 0.0);
  if (wait >= kFlushWaitSeconds) flush(std::isinf(wait));
  const double start = world_.monotonicSeconds();
  const std::size_t before = keys.size();
  world_.collectKeys(maxSeconds, keys);
  if (keys.size() > before) {
    writer_.keys(worldSteady(), {keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end()});
    recorded();
    // A key is what an end must not lose.
    flush(false);
  } else if (world_.monotonicSeconds() - start >= wait - kEarlySeconds) {
    writer_.nothing();
    recorded();
  } else {
    writer_.early(worldSteady());
    recorded();
  }
}

void JournalPlatform::leaveKeys(const std::vector<console::Key>& keys) {
  if (state_ == State::Live) {
    world_.leaveKeys(keys);
  } else {
    left_ = keys;
  }
}

bool JournalPlatform::hasBreakKey() const {
  return state_ == State::Live ? world_.hasBreakKey() : breakKey_;
}

bool JournalPlatform::takeBreak() {
  if (state_ == State::Watching && !upcoming()) {
    // The journal has ended: the machine goes on to show what its last
    // answers brought, and the watch ends at its next wait.
    if (++looksAfterEnd_ > kLooksAfterEnd || world_.takeBreak()) throw ReplayOver{};
    return false;
  }
  if (const Record* r = next()) {
    if (r->tag == Tag::Break && looks_ == r->value) {
      consume();
      return true;
    }
    ++looks_;
    return false;
  }
  if (world_.takeBreak()) {
    writer_.breakAfter(looks_);
    recorded();
    flush(false);
    return true;
  }
  ++looks_;
  return false;
}

double JournalPlatform::monotonicSeconds() {
  std::uint64_t t = 0;
  if (expect({Tag::Steady})) {
    t = consume();
    steady_ = t;
    if (state_ == State::Watching) watchTime(t);
  } else {
    t = worldSteady();
    writer_.steady(t);
    recorded();
  }
  return seconds(t);
}

double JournalPlatform::secondsSinceMidnight() {
  std::uint64_t t = 0;
  if (expect({Tag::Wall})) {
    t = consume();
  } else {
    t = std::min(microseconds(world_.secondsSinceMidnight()), kDayMicroseconds - 1);
    writer_.wall(t);
    recorded();
  }
  wall_ = t;
  return seconds(t);
}

void JournalPlatform::playTone(int hertz, double seconds) {
  if (state_ != State::Replaying) world_.playTone(hertz, seconds);
}

void JournalPlatform::bell() {
  if (state_ != State::Replaying) world_.bell();
}

console::PrinterStatus JournalPlatform::printerWrite(std::string_view bytes) {
  if (expect({Tag::PrinterWrite})) {
    const auto status = static_cast<console::PrinterStatus>(consume());
    if (status == console::PrinterStatus::Ok && state_ == State::Replaying) printed_ += bytes;
    return status;
  }
  const console::PrinterStatus status = world_.printerWrite(bytes);
  writer_.status(Tag::PrinterWrite, static_cast<int>(status));
  recorded();
  return status;
}

console::PrinterStatus JournalPlatform::printerFinish() {
  if (expect({Tag::PrinterFinish})) {
    printed_.clear();
    return static_cast<console::PrinterStatus>(consume());
  }
  const console::PrinterStatus status = world_.printerFinish();
  writer_.status(Tag::PrinterFinish, static_cast<int>(status));
  recorded();
  return status;
}

console::ShellStatus JournalPlatform::runShell(std::string_view commandLine) {
  if (expect({Tag::Shell})) {
    const auto status = static_cast<console::ShellStatus>(consume());
    // Who watches sees the command's programs too.
    if (state_ == State::Watching) world_.runShell(commandLine);
    return status;
  }
  // The command may run for a while, and an end meanwhile must not lose
  // what came before it.
  presentOwed();
  flush(true);
  const console::ShellStatus status = world_.runShell(commandLine);
  writer_.status(Tag::Shell, static_cast<int>(status));
  recorded();
  return status;
}

console::ExecStatus JournalPlatform::checkProgram(std::string_view file) {
  if (expect({Tag::Check})) return static_cast<console::ExecStatus>(consume());
  const console::ExecStatus status = world_.checkProgram(file);
  writer_.status(Tag::Check, static_cast<int>(status));
  recorded();
  return status;
}

console::ExecStatus JournalPlatform::execProgram(std::string_view file) {
  if (const Record* r = expect({Tag::Program, Tag::ExecFailed})) {
    if (r->tag == Tag::ExecFailed) return static_cast<console::ExecStatus>(consume());
    if (r->file != file)
      throw ReplayFailed(
          language::format(language::utf8(MSG("päiväkirja jatkuu ohjelmassa %s")), {r->file}));
    const auto at = std::find(journal_->sections.begin(), journal_->sections.end(), record_);
    const auto section = static_cast<std::size_t>(at - journal_->sections.begin());
    // The keys this program left reach the next one through the world only
    // when the journal holds no look of the next program at the keyboard,
    // whose first look would have taken them.
    if (!sectionLooksAtKeys(record_)) world_.leaveKeys(left_);
    left_.clear();
    if (sink_) sink_->handOver(section, true);
    const console::ExecStatus status = world_.execProgram(file);
    if (status != console::ExecStatus::Ok) {
      if (sink_) sink_->handOverFailed();
      throw ReplayFailed(language::utf8(MSG("päiväkirjan seuraava ohjelma ei käynnisty")));
    }
    beginSection(*r);
    ++record_;
    answer_ = 0;
    return status;
  }
  flush(true);
  if (sink_) sink_->handOver(sections_, false);
  const console::ExecStatus status = world_.execProgram(file);
  if (status == console::ExecStatus::Ok) {
    // The world runs the next program on this platform (a host of many
    // programs in one process): its section starts.
    writer_.program(file, world_.hasBreakKey());
    ++sections_;
  } else {
    if (sink_) sink_->handOverFailed();
    writer_.status(Tag::ExecFailed, static_cast<int>(status));
  }
  recorded();
  return status;
}

std::optional<std::string> unknownLanguage(const Journal& journal) {
  if (!journal.language.empty() && language::nameOf(journal.language).empty()) {
    return journal.language;
  }
  for (const Record& r : journal.records) {
    if (r.tag == Tag::Language && language::nameOf(r.file).empty()) return r.file;
  }
  return std::nullopt;
}

}  // namespace journal
