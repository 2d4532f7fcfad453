// The compiled-in catalogues: what make_catalogues.py writes from the .po
// files into the build's catalogues.cpp, and what catalogue.cpp and
// language.cpp read. Only this folder includes it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace language {

// A catalogue's key of a text: the source text, after its context and the
// separator 04h when it has one (the key gettext itself uses); both sides
// in code page 437.
inline constexpr char kContextSeparator = '\x04';

struct Entry {
  std::string_view key;
  std::string_view text;
};

struct Catalogue {
  std::string_view code;           // "en"
  std::span<const Entry> entries;  // sorted by key, no key twice
};

// The entries sorted by key at compile time, so a lookup is a binary search;
// a key given twice stops the build.
template <std::size_t N>
consteval std::array<Entry, N> sortedEntries(std::array<Entry, N> entries) {
  // std::sort, not std::ranges::sort, which Emscripten's C++ library lacks.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (std::size_t i = 1; i < N; ++i) {
    if (entries[i - 1].key == entries[i].key) throw "a catalogue has a text twice";
  }
  return entries;
}

// Every compiled-in catalogue, by code, in the order of po/LINGUAS.
std::span<const Catalogue> compiledCatalogues();

}  // namespace language
