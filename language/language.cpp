/*
 * Holds the program's one language choice as a pointer to a compiled-in catalogue, null for
 * Finnish. At start-up the environment's value passes through `choose`, which decides without
 * changing anything, and then `select`, which sets the pointer that `selectedCatalogue` hands to
 * the lookups.
 */
#include "language/language.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "language/catalogue.h"
#include "language/catalogue_table.h"
#include "language/lookup.h"

namespace language {

namespace {

const Catalogue* selected_ = nullptr;

// How each language names itself: the source language's own word, which
// each catalogue translates.
constexpr auto kOwnName = MSG_CTX("the name of this language, in this language", "suomi");

const Catalogue* catalogueOf(std::string_view code) {
  for (const Catalogue& c : compiledCatalogues()) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

std::string codeList() {
  std::string list;
  for (std::string_view code : codes()) {
    if (!list.empty()) list += ", ";
    list += code;
  }
  return list;
}

}  // namespace

const Catalogue* selectedCatalogue() { return selected_; }

std::span<const std::string_view> codes() {
  // Built on the first call and never changed afterwards, so the returned spans stay valid.
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> v{kSourceCode};
    for (const Catalogue& c : compiledCatalogues()) v.push_back(c.code);
    return v;
  }();
  return all;
}

std::string_view nameOf(std::string_view code) {
  if (code == kSourceCode) return kOwnName.source;
  const Catalogue* c = catalogueOf(code);
  // A catalogue without this entry yields "suomi"; only an unknown code yields an empty name.
  return c ? lookUp(c, kOwnName) : std::string_view{};
}

bool select(std::string_view code) {
  if (code == kSourceCode) {
    selected_ = nullptr;
    return true;
  }
  const Catalogue* c = catalogueOf(code);
  if (c == nullptr) return false;
  selected_ = c;
  return true;
}

std::string_view selected() { return selected_ ? selected_->code : kSourceCode; }

Choice choose(const char* value) {
  // The null test comes first because a `string_view` must not be built from a null pointer.
  if (value == nullptr || *value == '\0') return {kSourceCode, {}};
  const std::string_view wanted(value);
  for (std::string_view code : codes()) {
    // Returns the view from `codes()`, not `wanted`, which points into the caller's string and
    // could dangle once the environment changes. The match is exact: "FI" is not "fi".
    if (code == wanted) return {code, {}};
  }
  return {kSourceCode, std::string(kVariable) + "=" + std::string(wanted) +
                           ": tuntematon kieli, peli on suomeksi / unknown language, the game "
                           "is in Finnish (" +
                           codeList() + ")"};
}

void selectFromEnvironment(std::string_view program) {
  const Choice choice = choose(std::getenv(kVariable));
  select(choice.code);
  if (!choice.warning.empty()) {
    // The precision bounds the output, since a `string_view` need not end in a null byte.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 choice.warning.c_str());
    setenv(kVariable, std::string(kSourceCode).c_str(), 1);
  }
}

}  // namespace language
