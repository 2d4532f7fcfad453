// The language the programs speak: Finnish, the game's own, unless the
// player chose another through GRILLI_LANGUAGE (which the ossin-grillikoju
// command's --language sets, and which the programs that a program starts
// inherit). The locale is never consulted: a game in Finnish stays in
// Finnish on an English desktop.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace language {

// The environment variable that names the language.
inline constexpr const char* kVariable = "GRILLI_LANGUAGE";
// The source language, which needs no catalogue.
inline constexpr std::string_view kSourceCode = "fi";

// Every language the build knows: the source language first, then each
// compiled-in catalogue, by its code ("fi", "en").
std::span<const std::string_view> codes();

// The name of a language in that language ("suomi", "English"); empty for
// a code that is not one of `codes()`.
std::string_view nameOf(std::string_view code);

// Makes `code` the language of every text from now on; false, and no
// change, for a code that is not one of `codes()`.
bool select(std::string_view code);
std::string_view selected();

// What a value of GRILLI_LANGUAGE chooses: unset or empty chooses Finnish
// without a word, a known code its language, anything else Finnish with
// `warning` saying why (in Finnish and English: the player may read either).
struct Choice {
  std::string_view code;
  std::string warning;  // empty when the value was understood
};
Choice choose(const char* value);

// The start of every program: selects the language GRILLI_LANGUAGE names.
// An unknown value is reported on standard error as `program`'s, and is
// replaced by "fi" in the environment, so that the programs this one starts
// play in Finnish without saying it again.
void selectFromEnvironment(std::string_view program);

}  // namespace language
