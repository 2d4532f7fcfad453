// Any typed line: the number parser answers Ok, Redo or Overflow, and an Ok
// value is a finite single.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/internal/input_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto parsed = console::parseNumberLine(line);
  if (parsed.status == console::NumberParse::Status::Ok && !std::isfinite(parsed.value))
    std::abort();
  return 0;
}
