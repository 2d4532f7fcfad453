// The printer's line: the same item rules as the screen at width 80, each
// line ending in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace console {

class PrinterLine {
 public:
  // Returns the bytes for the printer.
  std::string item(std::string_view bytes);
  std::string lineEnd();

 private:
  int col_ = 1;
};

}  // namespace console
