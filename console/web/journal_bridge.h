// The page's storage of the journal (page/journal_storage.js), as the machine
// calls it: the site's one journal in the browser's storage of the site, kept
// by one page of the site at a time, and the page's status line that says
// what became of it. Each function is one call into `Module.page.journal`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace web::page::journal {

// Who keeps the journal: this page, another page of the site open
// meanwhile, or nobody (the browser keeps no storage for the site).
enum class Keeper { Here, Elsewhere, Nowhere };
Keeper keeper();
// The journal as stored, if there is one.
std::optional<std::vector<std::uint8_t>> load();
// A new journal of these bytes in place of any stored.
void begin(std::span<const std::uint8_t> bytes);
// The stored journal cut to its first `bytes` (what follows, cut off, goes).
void keep(std::size_t bytes);
// Appends; false when the storage has no room for it.
bool append(std::span<const std::uint8_t> bytes);
// Moves the journal aside: as the last game's, or as one that could not be
// replayed.
enum class Aside { Last, Bad };
void setAside(Aside where);
// The page's status line says this for a while (UTF-8).
void notice(const char* utf8);

}  // namespace web::page::journal
