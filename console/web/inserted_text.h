// Text that a phone's own keyboard inserts into the page's hidden input, as
// the PC keys that type it. Such keyboards send no keydown with the key's
// name, only the text they insert (a whole word at a time when they compose).
#pragma once

#include <string_view>
#include <vector>

#include "console/web/dom_keys.h"

namespace web {

// Each character as its key (the code page 437 byte, ä as 84h), a line break
// (CR, LF or CR LF) as Enter, a tab as Tab; characters that the PC keyboard
// could not type, and malformed UTF-8, give nothing.
std::vector<PcKey> translateInsertedText(std::string_view utf8);

// The Backspaces that take back what translateInsertedText typed for the
// same text (a composition that changed its mind): one for each key it gave,
// none for a character it dropped.
std::vector<PcKey> eraseInsertedText(std::string_view utf8);

}  // namespace web
