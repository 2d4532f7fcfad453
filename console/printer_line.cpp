/*
 * Builds printer text while tracking the next column in `col_`, so an item moves whole to a fresh
 * line when it does not fit.
 */
#include "console/internal/printer_line.h"

#include "console/screen.h"

namespace console {

std::string PrinterLine::item(std::string_view bytes) {
  std::string out;
  // At column 71 ten places are left, so 11 bytes start a new line; at column 1 a break would only
  // add an empty line.
  if (static_cast<int>(bytes.size()) > kCols - col_ + 1 && col_ != 1) out += lineEnd();
  for (char c : bytes) {
    if (col_ > kCols) out += lineEnd();
    out += c;
    ++col_;
  }
  return out;
}

std::string PrinterLine::lineEnd() {
  col_ = 1;
  return "\r\n";
}

}  // namespace console
