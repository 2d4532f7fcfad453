#include "console/entry/journaled_run.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "console/journal/build_identity.h"
#include "console/journal/journal_platform.h"
#include "console/run_program.h"
#include "console/system/journal_store.h"
#include "console/system/native_program.h"
#include "language/catalogue.h"
#include "language/language.h"

namespace entry {

namespace {

using journal::JournalPlatform;

// What the journal has to tell the player: told when the program ends (the
// terminal is the game's until then) and handed on to the program that an
// exec starts in its place.
std::vector<std::string>& toTell() {
  static std::vector<std::string> lines;
  return lines;
}

void say(const std::string& line) { toTell().push_back(line); }

// A marked text of one setting, in the chosen language, in UTF-8.
std::string said(std::string_view pattern, std::string_view setting) {
  return language::format(language::utf8(pattern), {setting});
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::string takeVariable(const char* name) {
  const char* value = std::getenv(name);
  std::string taken = value ? value : "";
  unsetenv(name);
  return taken;
}

// The journal as an exec hands it on: "MODE:SECTION[:FD]", where the mode is
// r (the next program starts a new section), p (it resumes its section) or
// w (it watches its section of the journal GRILLI_REPLAY names), and FD is
// the state directory with its lock (r and p).
struct Handover {
  char mode = 'r';
  std::size_t section = 0;
  int fd = -1;
};

std::optional<std::size_t> number(std::string_view text) {
  std::size_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<Handover> parseHandover(std::string_view text) {
  if (text.size() < 3 || text[1] != ':' ||
      std::string_view("rpw").find(text[0]) == std::string_view::npos) {
    return std::nullopt;
  }
  Handover h;
  h.mode = text[0];
  const std::string_view rest = text.substr(2);
  const std::size_t colon = rest.find(':');
  const auto section = number(rest.substr(0, colon));
  if (!section) return std::nullopt;
  h.section = *section;
  if (h.mode == 'w') return colon == std::string_view::npos ? std::optional(h) : std::nullopt;
  if (colon == std::string_view::npos) return std::nullopt;
  const auto fd = number(rest.substr(colon + 1));
  if (!fd || *fd > 1'000'000) return std::nullopt;
  h.fd = static_cast<int>(*fd);
  return h;
}

// Where the journal goes, and how an exec hands it on.
class StoreSink : public journal::JournalSink {
 public:
  // `store`: the kept journal; null for a watched one, named by `watched`.
  StoreSink(sys::JournalStore* store, std::string watched)
      : store_(store), watched_(std::move(watched)) {}

  void write(std::string_view bytes, bool durable) override {
    if (!store_ || failed_) return;
    if (!store_->append(bytes, durable)) {
      failed_ = true;
      say(said(MSG("päiväkirjaan ei voi kirjoittaa (%s); peli jatkuu ilman sitä"),
               std::strerror(errno)));
    }
  }

  void handOver(std::size_t section, bool replaying) override {
    std::string value;
    if (store_) {
      value = std::string(replaying ? "p:" : "r:") + std::to_string(section) + ":" +
              std::to_string(store_->handOver());
    } else {
      value = "w:" + std::to_string(section);
      setenv(kReplayVariable, watched_.c_str(), 1);
    }
    setenv(kHandoverVariable, value.c_str(), 1);
    if (!toTell().empty()) setenv(kToTellVariable, joinedLines(toTell()).c_str(), 1);
  }

  void handOverFailed() override {
    if (store_) store_->keepFromExec();
    unsetenv(kHandoverVariable);
    unsetenv(kReplayVariable);
    unsetenv(kToTellVariable);
  }

 private:
  sys::JournalStore* store_;
  std::string watched_;
  bool failed_ = false;
};

journal::ReadResult readBytes(const std::vector<std::uint8_t>& bytes) {
  return journal::readJournal(std::span<const std::uint8_t>(bytes.data(), bytes.size()),
                              journal::buildIdentity());
}

class JournaledRun {
 public:
  JournaledRun(console::Platform& world, const console::ProgramInfo& info,
               const std::function<void(console::Console&)>& body,
               const std::vector<std::string>& chain, const std::function<void()>& showResumed)
      : world_(world),
        info_(info),
        body_(body),
        chain_(chain),
        showResumed_(showResumed),
        me_(sys::programName()) {
    // The language the player asked for (the environment's, not yet one
    // that a replay speaks).
    if (const char* code = std::getenv(language::kVariable)) asked_ = code;
  }

  int run() {
    // What the program before this one in the chain had to tell.
    const std::string told = takeVariable(kToTellVariable);
    for (std::size_t at = 0; at < told.size();) {
      const std::size_t end = told.find('\n', at);
      say(told.substr(at, end - at));
      at = end == std::string::npos ? told.size() : end + 1;
    }
    const std::string ask = takeVariable(kJournalVariable);
    const std::string watched = takeVariable(kReplayVariable);
    const std::string handover = takeVariable(kHandoverVariable);
    if (!handover.empty()) {
      if (const auto h = parseHandover(handover)) return handedOver(*h, watched);
      say(said(MSG("%s ei kelpaa; peli jatkuu ilman päiväkirjaa"),
               std::string(kHandoverVariable) + "=" + handover));
      return plain();
    }
    if (!watched.empty()) return watch(watched, 0);
    if (ask == "off") return plain();
    if (ask == "keep") return keep(false);
    if (ask == "new") return keep(true);
    if (!ask.empty()) {
      say(said(MSG("%s: ei keep, new eikä off"), std::string(kJournalVariable) + "=" + ask));
    }
    return plain();
  }

 private:
  int plain() { return console::runConsoleProgram(world_, info_, body_); }

  // ---- a kept journal ----

  int keep(bool startOver) {
    const std::string dir = sys::stateDirectory(std::getenv);
    if (dir.empty()) {
      say(
          language::utf8(MSG("päiväkirjalle ei ole paikkaa (ei HOME- eikä "
                             "XDG_STATE_HOME-hakemistoa): keskeytynyttä peliä ei voi jatkaa")));
      return plain();
    }
    sys::JournalStore::Opened opened = sys::JournalStore::open(dir);
    if (opened.busy) {
      say(said(MSG("toinen peli pitää päiväkirjaa hakemistossa %s; tämä peli pelataan ilman"),
               dir));
      return plain();
    }
    if (!opened.store) {
      say(said(MSG("päiväkirja: %s; peli pelataan ilman"), opened.failure));
      return plain();
    }
    store_ = std::move(opened.store);
    // The game set aside is the last game now.
    if (startOver) store_->setAside(sys::kLastJournalFile);
    return resumeOrStart(0);
  }

  // The journal that lies in the store, resumed at `section`, or a new one.
  int resumeOrStart(std::size_t section) {
    const sys::FoundJournal found = store_->read(journal::kMaxJournalBytes);
    if (found.kind == sys::FoundJournal::Kind::None) return fresh();
    if (found.kind == sys::FoundJournal::Kind::Refused) return bad(found.why);
    journal::ReadResult r = readBytes(found.bytes);
    if (!r.journal) return bad(r.fault);
    if (r.journal->records.empty()) {
      // What an end at the very start leaves: nothing to go on from.
      store_->remove();
      return fresh();
    }
    if (r.journal->finished()) {
      // The chain ended, and the program ended before it moved the journal.
      store_->setAside(sys::kLastJournalFile);
      return fresh();
    }
    if (!store_->reopen(r.journal->wholeBytes)) return bad(std::strerror(errno));
    journal_ = std::move(*r.journal);
    if (const auto code = journal::unknownLanguage(*journal_)) {
      return bad(said(MSG("kieli %s ei ole tässä pelissä"), *code));
    }
    if (section >= journal_->sections.size())
      return bad(language::utf8(MSG("päiväkirjassa ei ole ohjelmaa, jolle se annettiin")));
    const std::string& first = journal_->records[journal_->sections[section]].file;
    if (first == me_) return runOn(JournalPlatform::Mode::Resume, section);
    // A chain resumes where it began: the program it began in starts in
    // this one's place and replays it.
    if (section != 0 || std::find(chain_.begin(), chain_.end(), first) == chain_.end()) {
      return bad(said(MSG("päiväkirja jatkuu ohjelmassa %s"), first));
    }
    StoreSink sink(store_.get(), "");
    sink.handOver(0, true);
    world_.execProgram(first);
    sink.handOverFailed();
    return bad(said(MSG("%s ei käynnisty"), first));
  }

  // The journal could not be replayed: it is kept for a bug report, and
  // the game starts afresh.
  int bad(const std::string& why) {
    store_->setAside(sys::kBadJournalFile);
    say(language::format(language::utf8(MSG("keskeytynyttä peliä ei voi jatkaa (%s); päiväkirja "
                                            "on tallessa nimellä %s, ja uusi peli alkaa")),
                         {why, sys::kBadJournalFile}));
    return fresh();
  }

  int fresh() {
    journal_.reset();
    if (!store_->create(
            journal::JournalWriter::header(journal::buildIdentity(), language::selected()))) {
      say(said(MSG("päiväkirjaa ei voi aloittaa (%s); peli pelataan ilman"), std::strerror(errno)));
      store_.reset();
      return plain();
    }
    return runOn(JournalPlatform::Mode::Record, 0);
  }

  int handedOver(const Handover& h, const std::string& watched) {
    if (h.mode == 'w') return watch(watched, h.section);
    store_ = sys::JournalStore::adopt(h.fd);
    if (!store_) {
      say(language::utf8(MSG("päiväkirja ei tullut mukana; peli jatkuu ilman sitä")));
      return plain();
    }
    if (h.mode == 'p') return resumeOrStart(h.section);
    if (!store_->reopen(static_cast<std::size_t>(-1))) {
      say(said(MSG("päiväkirjaa ei voi jatkaa (%s); peli jatkuu ilman sitä"),
               std::strerror(errno)));
      store_.reset();
      return plain();
    }
    return runOn(JournalPlatform::Mode::Record, h.section);
  }

  // ---- a watched journal ----

  int watch(const std::string& path, std::size_t section) {
    const sys::FoundJournal found = sys::readJournalFile(path, journal::kMaxJournalBytes);
    std::string fault = found.why;
    if (found.kind == sys::FoundJournal::Kind::None) fault = std::strerror(ENOENT);
    journal::ReadResult r;
    if (fault.empty()) {
      r = readBytes(found.bytes);
      fault = r.fault;
      if (r.journal && r.journal->sections.size() <= section) {
        fault = language::utf8(MSG("ei toistettavaa"));
      } else if (const auto code = r.journal ? unknownLanguage(*r.journal) : std::nullopt) {
        fault = said(MSG("kieli %s ei ole tässä pelissä"), *code);
      }
    }
    if (!fault.empty()) {
      say(path + ": " + fault);
      return sys::kExitCannotStart;
    }
    journal_ = std::move(*r.journal);
    watched_ = path;
    const std::string& first = journal_->records[journal_->sections[section]].file;
    if (first != me_) {
      if (section != 0 || std::find(chain_.begin(), chain_.end(), first) == chain_.end()) {
        say(path + ": " + said(MSG("päiväkirja jatkuu ohjelmassa %s"), first));
        return sys::kExitCannotStart;
      }
      StoreSink sink(nullptr, path);
      sink.handOver(0, true);
      world_.execProgram(first);
      sink.handOverFailed();
      say(path + ": " + said(MSG("%s ei käynnisty"), first));
      return sys::kExitCannotStart;
    }
    return runOn(JournalPlatform::Mode::Watch, section);
  }

  // ---- the run ----

  int runOn(JournalPlatform::Mode mode, std::size_t section) {
    StoreSink sink(mode == JournalPlatform::Mode::Watch ? nullptr : store_.get(), watched_);
    JournalPlatform::Setup setup;
    setup.mode = mode;
    setup.journal = journal_ ? &*journal_ : nullptr;
    setup.section = section;
    setup.sink = &sink;
    // A replay speaks the journal's languages; once live, the programs speak
    // the one the player asked for, if any, else the one the game was in,
    // and so do the programs they start.
    setup.speak = [](const std::string& code) { language::select(code); };
    setup.liveLanguage = asked_;
    setup.resumed = [this] {
      setenv(language::kVariable, std::string(language::selected()).c_str(), 1);
      if (showResumed_) showResumed_();
    };
    int status = 0;
    try {
      JournalPlatform platform(world_, me_, setup);
      try {
        status = console::runConsoleProgram(platform, info_, body_);
      } catch (const journal::ReplayOver&) {
        return console::kExitNormal;
      } catch (const journal::ReplayFailed&) {
        throw;
      } catch (...) {
        // A fault of the program's own would come back with every resume:
        // its journal is the last game's, for the bug report.
        if (mode != JournalPlatform::Mode::Watch) {
          platform.finish(sys::kExitInternalError);
          store_->setAside(sys::kLastJournalFile);
        }
        throw;
      }
      if (mode == JournalPlatform::Mode::Watch) return status;
      platform.finish(status);
    } catch (const journal::ReplayFailed& e) {
      if (mode == JournalPlatform::Mode::Watch) {
        say(watched_ + ": " + e.what());
        return sys::kExitCannotStart;
      }
      if (mode == JournalPlatform::Mode::Record) throw;
      return bad(e.what());
    } catch (const journal::ReplayOver&) {
      return console::kExitNormal;
    }
    // The chain ended by itself: its journal is the last game's.
    store_->setAside(sys::kLastJournalFile);
    return status;
  }

  console::Platform& world_;
  const console::ProgramInfo& info_;
  const std::function<void(console::Console&)>& body_;
  const std::vector<std::string>& chain_;
  const std::function<void()>& showResumed_;
  std::string me_;
  std::string asked_;
  std::unique_ptr<sys::JournalStore> store_;
  std::optional<journal::Journal> journal_;
  std::string watched_;
};

}  // namespace

void tellWhatTheJournalSaid() {
  for (const std::string& line : toTell()) {
    std::fprintf(stderr, "%s: %s\n", sys::programName(), line.c_str());
  }
  toTell().clear();
}

int runJournaled(console::Platform& world, const console::ProgramInfo& info,
                 const std::function<void(console::Console&)>& body,
                 const std::vector<std::string>& chain, const std::function<void()>& showResumed) {
  return JournaledRun(world, info, body, chain, showResumed).run();
}

}  // namespace entry
