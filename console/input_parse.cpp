/*
 * Turns a typed line into a number or a text and reports an unacceptable line through the return
 * value instead of throwing. parseNumberLine drops the blanks, hands & forms to radixNumber, and
 * otherwise checks the syntax itself while building a clean string for strtof. parseTextLine
 * stands apart and shares no state with it.
 */
#include "console/internal/input_parse.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace console {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Higher than either radix in use, so the digit loop stops at such a character.
  return 99;
}

// &H and &O numbers: up to 16 bits they read as a signed 16-bit integer, up
// to 32 bits as a signed 32-bit one; more is an overflow.
NumberParse radixNumber(std::string_view s, int radix) {
  std::uint64_t v = 0;
  std::size_t i = 0;
  for (; i < s.size() && digitValue(s[i]) < radix; ++i) {
    v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digitValue(s[i]));
    // Tested after each digit, so v is at most 32 bits wide before the next multiplication and
    // cannot wrap.
    if (v > 0xFFFFFFFFull) return {NumberParse::Status::Overflow, 0};
  }
  if (i != s.size()) return {NumberParse::Status::Redo, 0};
  double d = 0;
  // The size of the value decides, not the number of digits typed: &HFFFF and &H0000FFFF both give
  // 65535 - 65536 = -1, while &H10000 stays 65536.
  if (v <= 0xFFFF) {
    d = v >= 0x8000 ? static_cast<double>(v) - 65536.0 : static_cast<double>(v);
  } else {
    d = v >= 0x80000000ull ? static_cast<double>(v) - 4294967296.0 : static_cast<double>(v);
  }
  return {NumberParse::Status::Ok, static_cast<float>(d)};
}

}  // namespace

NumberParse parseNumberLine(std::string_view line) {
  // Blanks, tabs and line feeds never count inside a number.
  std::string s;
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  if (s.empty()) return {NumberParse::Status::Ok, 0.0f};
  if (s[0] == '&') {
    if (s.size() >= 2 && (s[1] == 'H' || s[1] == 'h'))
      return radixNumber(std::string_view(s).substr(2), 16);
    if (s.size() >= 2 && (s[1] == 'O' || s[1] == 'o'))
      return radixNumber(std::string_view(s).substr(2), 8);
    // A bare & means octal, so &17 is 15. With no digits after the prefix the result is 0.
    return radixNumber(std::string_view(s).substr(1), 8);
  }
  std::size_t i = 0;
  std::string normal;
  if (s[i] == '+' || s[i] == '-') normal += s[i++];
  bool digits = false, point = false;
  std::string mantissa;
  for (; i < s.size(); ++i) {
    if (isDigit(s[i])) {
      mantissa += s[i];
      digits = true;
    } else if (s[i] == '.' && !point) {
      mantissa += '.';
      point = true;
    } else {
      break;
    }
  }
  std::string exponent;
  if ((digits || point) && i < s.size() &&
      (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent += s[i++];
    while (i < s.size() && isDigit(s[i])) exponent += s[i++];
  }
  if (i != s.size()) return {NumberParse::Status::Redo, 0.0f};
  if (!digits) return {NumberParse::Status::Ok, 0.0f};  // a lone sign or point
  normal += mantissa;
  // strtof does not know D as an exponent letter, so 1.5D3 is passed on as 1.5e3. An exponent
  // without digits is dropped, and 5E+ reads as 5.
  if (!exponent.empty() && exponent != "+" && exponent != "-") normal += "e" + exponent;
  errno = 0;
  const float v = std::strtof(normal.c_str(), nullptr);
  // Only values too large come back as infinity; one too small for a float is accepted as whatever
  // strtof returns, possibly 0.
  if (std::isinf(v)) return {NumberParse::Status::Overflow, 0.0f};
  return {NumberParse::Status::Ok, v};
}

std::optional<std::string> parseTextLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    // A missing closing quote is accepted, and everything to the end of the line is kept, trailing
    // blanks included.
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    for (std::size_t k = close + 1; k < line.size(); ++k) {
      if (line[k] != ' ') return std::nullopt;
    }
    return std::string(line.substr(i + 1, close - i - 1));
  }
  std::string_view rest = line.substr(i);
  // A comma counts only outside quotes: a,b is refused, while "a,b" in quotes gives a,b.
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

}  // namespace console
