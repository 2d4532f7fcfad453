// Any single: the printed item has its sign position and closing blank, and
// the digits read back give the value to seven significant digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "console/internal/input_parse.h"
#include "console/internal/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(float)) return 0;
  float v;
  std::memcpy(&v, data, sizeof v);
  const std::string text = console::formatNumber(v);
  if (text.size() < 3 || (text[0] != ' ' && text[0] != '-') || text.back() != ' ') std::abort();
  if (!std::isfinite(v)) return 0;
  // The machine's own line input reads the printed form back.
  const auto back = console::parseNumberLine(text);
  if (back.status != console::NumberParse::Status::Ok) {
    // Only the rounding of the largest singles may step past the range.
    if (std::fabs(v) < 3.4028230e38f) std::abort();
    return 0;
  }
  // Half a unit of the seventh digit, plus the rounding of the read-back to a single.
  const double a = std::fabs(static_cast<double>(v));
  const double seventh = std::pow(10.0, std::floor(std::log10(a)) - 6);
  const double ulp = static_cast<double>(
      std::nextafter(std::fabs(v), std::numeric_limits<float>::infinity()) - std::fabs(v));
  const double err = std::fabs(static_cast<double>(back.value) - static_cast<double>(v));
  if (err > 0.5 * seventh + ulp) std::abort();
  return 0;
}
