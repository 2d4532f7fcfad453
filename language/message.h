// The marks of the texts that a player sees. A marked text stays the
// source's own words, a UTF-8 literal turned into code page 437 at compile
// time like every `_cp` literal; xgettext finds the marks (see
// language/CMakeLists.txt) and collects the texts into the template of the
// translations, po/ossin-grillikoju.pot. What the player is shown is the
// text's translation into the chosen language, `language::tr` (catalogue.h).
#pragma once

#include <string_view>

#include "console/cp437.h"

// A text of the game in its source language, Finnish: its code page 437
// bytes, which convert to std::string_view. The bytes are also the text's
// identity: a screen that compares texts compares these, whatever the
// language shown.
#define MSG(text) (::cp437::Encoded<text>::value)

// The same for a text whose translation depends on where it stands, told
// apart from the same words elsewhere by `context` (a plain ASCII literal
// that a translator reads: gettext's msgctxt).
#define MSG_CTX(context, text) (::language::InContext{context, MSG(text)})

namespace language {

struct InContext {
  std::string_view context;
  std::string_view source;  // code page 437
};

}  // namespace language
