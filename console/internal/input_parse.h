// Parsing a typed line for line input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

struct NumberParse {
  enum class Status { Ok, Redo, Overflow };
  Status status;
  float value;
};

// A number: leading blanks skipped, blanks, tabs and line feeds inside
// ignored, a sign, digits with a point, an E or D exponent, &H and &O; an
// empty line is 0; anything left but blanks refuses the line.
NumberParse parseNumberLine(std::string_view line);

// A text: leading blanks skipped; a quoted text runs to the next quote, any
// other to the first comma with trailing blanks removed. Empty optional when
// the line must be typed again.
std::optional<std::string> parseTextLine(std::string_view line);

}  // namespace console
