// The texts of the chosen language: every marked text (message.h) looked
// up in the catalogue of that language, which the build compiles in from
// po/<code>.po. In Finnish, and for a text that a catalogue lacks, a text is
// its own translation, so the Finnish game shows exactly its source texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "language/message.h"

namespace language {

// The text in the chosen language, in code page 437. The view stays valid
// for the program's life when `source` does.
std::string_view tr(std::string_view source);
std::string_view tr(const InContext& text);

// The text in the chosen language in UTF-8, for what is shown beside the
// PC's screen: standard error, the title of a window.
std::string utf8(std::string_view source);

// A pattern with "%s" in it (a translated sentence with a setting in the
// middle) with each "%s" replaced by the next argument in turn.
std::string format(std::string_view pattern, std::initializer_list<std::string_view> args);

// Whether a typed answer is the answer `letter`: its letter in the chosen
// language, or the game's own Finnish letter, which every language takes.
bool isAnswer(std::string_view typed, const InContext& letter);

}  // namespace language
