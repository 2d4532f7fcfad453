// Any typed line: the text parser either refuses it or returns a text that
// was part of the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/internal/input_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (const auto text = console::parseTextLine(line)) {
    if (line.find(*text) == std::string_view::npos) std::abort();
    if (text->size() > line.size()) std::abort();
  }
  return 0;
}
