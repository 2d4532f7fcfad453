/*
 * Translates texts by binary search in a catalogue, falling back to the source text when no entry
 * matches. Both `tr` overloads read the selection at each call, so a text fetched before the
 * language changes stays in the old one.
 */
#include "language/catalogue.h"

#include <algorithm>
#include <string>

#include "language/lookup.h"

namespace language {

std::string_view lookUp(const Catalogue* catalogue, const InContext& text) {
  if (catalogue == nullptr || text.source.empty()) return text.source;
  std::string key;
  if (!text.context.empty()) {
    key += text.context;
    key += kContextSeparator;
  }
  key += text.source;
  const auto entries = catalogue->entries;
  const auto it = std::lower_bound(entries.begin(), entries.end(), std::string_view(key),
                                   [](const Entry& e, std::string_view k) { return e.key < k; });
  // `lower_bound` stops at the first key not less than ours, which may be another text's. The
  // returned view never points into `key`, which ends with this call.
  if (it == entries.end() || it->key != key) return text.source;
  return it->text;
}

std::string_view tr(std::string_view source) { return lookUp(selectedCatalogue(), {{}, source}); }

std::string_view tr(const InContext& text) { return lookUp(selectedCatalogue(), text); }

std::string utf8(std::string_view source) { return cp437::toUtf8(tr(source)); }

std::string format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  const auto* arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the arguments run out, "%s" is copied as it stands: "%s/%s" with only "a" gives "a/%s".
    if (pattern.substr(i, 2) == "%s" && arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

bool isAnswer(std::string_view typed, const InContext& letter) {
  return typed == tr(letter) || typed == letter.source;
}

}  // namespace language
