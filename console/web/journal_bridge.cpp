/*
 * Carries the journal between C++ byte buffers and the page's JavaScript storage. The EM_JS blocks
 * run in the page and see C++ memory as offsets into HEAPU8; the functions below wrap them in C++
 * types. Loading takes two calls, one for the size and one to fill a buffer of that size.
 */
#include "console/web/journal_bridge.h"

#include <emscripten.h>

#include "console/web/page_seam.h"

EM_JS(int, grilliJournalKeeper, (), { return Module.page.journal.keeper(); });
// -1 stands for no journal, so that a stored journal of zero bytes stays distinct from it.
EM_JS(int, grilliJournalSize, (), {
  const bytes = Module.page.journal.load();
  return bytes ? bytes.length : -1;
});
// Loads again and copies at most size bytes, so the buffer allotted from the earlier size cannot
// be overrun.
EM_JS(void, grilliJournalRead, (std::uint8_t * to, int size),
      { HEAPU8.set(Module.page.journal.load().subarray(0, size), to); });
// slice copies the bytes out of the heap, so the page may keep them after the C++ buffer is gone.
EM_JS(void, grilliJournalBegin, (const std::uint8_t* bytes, int size),
      { Module.page.journal.begin(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, grilliJournalKeep, (int size), { Module.page.journal.keep(size); });
EM_JS(int, grilliJournalAppend, (const std::uint8_t* bytes, int size),
      { return Module.page.journal.append(HEAPU8.slice(bytes, bytes + size)) ? 1 : 0; });
EM_JS(void, grilliJournalSetAside, (int where), { Module.page.journal.setAside(where); });
EM_JS(void, grilliJournalNotice, (const char* utf8),
      { Module.page.journal.notice(UTF8ToString(utf8)); });

namespace web::page::journal {

Keeper keeper() {
  switch (grilliJournalKeeper()) {
    case seam::kJournalHere: return Keeper::Here;
    case seam::kJournalElsewhere: return Keeper::Elsewhere;
    // A number that is neither of the two constants counts as no keeper.
    default: return Keeper::Nowhere;
  }
}

std::optional<std::vector<std::uint8_t>> load() {
  const int size = grilliJournalSize();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0) grilliJournalRead(bytes.data(), size);
  return bytes;
}

void begin(std::span<const std::uint8_t> bytes) {
  grilliJournalBegin(bytes.data(), static_cast<int>(bytes.size()));
}

void keep(std::size_t bytes) { grilliJournalKeep(static_cast<int>(bytes)); }

bool append(std::span<const std::uint8_t> bytes) {
  return grilliJournalAppend(bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void setAside(Aside where) {
  grilliJournalSetAside(where == Aside::Last ? seam::kJournalLast : seam::kJournalBad);
}

void notice(const char* utf8) { grilliJournalNotice(utf8); }

}  // namespace web::page::journal
