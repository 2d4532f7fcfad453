#include "web/page_journal.h"

#include <optional>
#include <span>
#include <string_view>

#include "console/journal/build_identity.h"
#include "console/journal/journal_platform.h"
#include "console/web/journal_bridge.h"
#include "language/catalogue.h"
#include "language/language.h"
#include "web/game_programs.h"

namespace web {

namespace {

namespace storage = page::journal;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void notice(std::string_view message) { storage::notice(language::utf8(message).c_str()); }

// The journal grows in the browser's storage; one that no longer fits stops
// growing, and the page says so once.
class StorageSink : public journal::JournalSink {
 public:
  void write(std::string_view bytes, bool) override {
    if (full_ || bytes.empty()) return;
    if (!storage::append(bytesOf(bytes))) {
      full_ = true;
      notice(
          MSG("Pelin päiväkirja ei mahdu selaimen tallennustilaan: keskeytynyttä peliä ei "
              "voi jatkaa."));
    }
  }

 private:
  bool full_ = false;
};

// The journal could not be replayed: it is kept aside, and a new game
// starts.
void setAsideBad(const std::string& why) {
  storage::setAside(storage::Aside::Bad);
  storage::notice(
      language::format(language::utf8(MSG("Keskeytynyttä peliä ei voi jatkaa (%s); uusi peli "
                                          "alkaa.")),
                       {why})
          .c_str());
}

// The stored journal, when it has a chain to resume; otherwise none, with a
// journal that cannot be set aside.
std::optional<journal::Journal> resumable() {
  const std::optional<std::vector<std::uint8_t>> bytes = storage::load();
  if (!bytes) return std::nullopt;
  journal::ReadResult r = journal::readJournal(*bytes, journal::buildIdentity());
  if (!r.journal) {
    setAsideBad(r.fault);
    return std::nullopt;
  }
  // Nothing but the start of a journal: nothing to go on from.
  if (r.journal->records.empty()) return std::nullopt;
  if (r.journal->finished()) {
    storage::setAside(storage::Aside::Last);
    return std::nullopt;
  }
  // A typed answer is read in the language it was typed in: the replay
  // speaks the journal's languages, which the page must know.
  if (const auto unknown = journal::unknownLanguage(*r.journal)) {
    setAsideBad(language::format(language::utf8(MSG("kieli %s ei ole tässä pelissä")), {*unknown}));
    return std::nullopt;
  }
  storage::keep(r.journal->wholeBytes);
  return std::move(r.journal);
}

int runPlain(console::Platform& world, const std::string& program) {
  ProgramHost host = gameHost(world);
  return host.run(program);
}

}  // namespace

int runJournaledPage(console::Platform& world, const std::string& program) {
  // The page's language, which the game speaks once a resume goes live.
  const std::string chosen(language::selected());
  switch (storage::keeper()) {
    case storage::Keeper::Here: break;
    case storage::Keeper::Elsewhere:
      notice(
          MSG("Peli on auki toisellakin sivulla: tätä peliä ei voi jatkaa, jos sivu "
              "suljetaan."));
      return runPlain(world, program);
    case storage::Keeper::Nowhere:
      notice(
          MSG("Selain ei tallenna tämän sivuston tietoja: keskeytynyttä peliä ei voi "
              "jatkaa."));
      return runPlain(world, program);
  }
  for (;;) {
    std::optional<journal::Journal> kept = resumable();
    ProgramHost host = gameHost(world);
    std::string first = program;
    if (kept) {
      first = kept->records[kept->sections.front()].file;
      if (host.checkProgram(first) != console::ExecStatus::Ok) {
        setAsideBad(
            language::format(language::utf8(MSG("päiväkirja jatkuu ohjelmassa %s")), {first}));
        continue;
      }
    } else {
      storage::begin(
          bytesOf(journal::JournalWriter::header(journal::buildIdentity(), language::selected())));
    }
    StorageSink sink;
    journal::JournalPlatform::Setup setup;
    setup.mode =
        kept ? journal::JournalPlatform::Mode::Resume : journal::JournalPlatform::Mode::Record;
    setup.journal = kept ? &*kept : nullptr;
    setup.sink = &sink;
    setup.speak = [](const std::string& code) { language::select(code); };
    setup.liveLanguage = chosen;
    setup.resumed = [] { notice(MSG("Keskeytynyt peli jatkuu siitä, mihin se jäi.")); };
    try {
      journal::JournalPlatform platform(host, first, setup);
      const int status = host.run(first, &platform);
      platform.finish(status);
      // The chain ended by itself: its journal is the last game's.
      storage::setAside(storage::Aside::Last);
      return status;
    } catch (const journal::ReplayFailed& e) {
      if (!kept) throw;
      setAsideBad(e.what());
    }
  }
}

}  // namespace web
