/*
 * Turns inserted UTF-8 text into PC keys by making a keydown-like event for each character and
 * passing it through translateDomKey.
 */
#include "console/web/inserted_text.h"

#include <string>

#include "console/cp437.h"

namespace web {

std::vector<PcKey> translateInsertedText(std::string_view utf8) {
  std::vector<PcKey> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = cp437::decodeUtf8(utf8, i);
    // Nothing else advances i here: the loop relies on decodeUtf8 having moved past the bad bytes.
    if (cp == 0xFFFFFFFF) continue;
    DomKey event;
    if (cp == '\r' || cp == '\n') {
      // CR LF is one line break.
      if (cp == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
      event.key = "Enter";
    } else if (cp == '\t') {
      event.key = "Tab";
    } else {
      event.key = std::string(utf8.substr(start, i - start));
    }
    PcKey pc = translateDomKey(event);
    if (pc.kind == PcKey::Kind::Key) keys.push_back(std::move(pc));
  }
  return keys;
}

std::vector<PcKey> eraseInsertedText(std::string_view utf8) {
  DomKey backspace;
  backspace.key = "Backspace";
  // Counts keys, not bytes: "ä" with CR LF is four bytes but two keys, so two Backspaces.
  return std::vector<PcKey>(translateInsertedText(utf8).size(), translateDomKey(backspace));
}

}  // namespace web
