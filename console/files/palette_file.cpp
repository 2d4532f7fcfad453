/*
 * Reads numbers from text with one byte of lookahead: readNumberField collects a field as raw
 * characters, takes the separator behind it and only then parses. readNumberFields repeats that a
 * fixed number of times on one open file, and readPaletteFile copies the result into its table.
 */
#include "console/files/palette_file.h"

#include <algorithm>
#include <string>

#include "console/program_end.h"

namespace console {

namespace {

constexpr std::size_t kMaxFieldLength = 255;
constexpr int kCr = '\r';
constexpr int kLf = '\n';

bool isBlank(int c) { return c == ' ' || c == '\t'; }
// A lone LF counts as a line end too, so files with either ending read alike.
bool isLineEnd(int c) { return c == kCr || c == kLf; }
// The negative value that peek gives at the end of the file ends a field too, so the last number
// needs no separator.
bool endsField(int c) { return c < 0 || isBlank(c) || c == ',' || isLineEnd(c); }

[[noreturn]] void badFormat() { throw RuntimeError{RuntimeErrorCode::BadFileFormat}; }

std::int16_t parseWholeNumber(const std::string& field) {
  std::size_t i = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) i = 1;
  if (i == field.size()) badFormat();
  long value = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c < '0' || c > '9') badFormat();
    value = value * 10 + (c - '0');
    // The limit is one above the largest positive value so that -32768 gets through; 32768 without
    // a minus is refused once the sign is known.
    if (value > 32768) badFormat();  // long enough to tell; stops any overflow
  }
  if (negative) value = -value;
  if (value > 32767) badFormat();
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t readNumberField(DataFile& file) {
  int c = file.peek();
  while (isBlank(c) || isLineEnd(c)) {
    file.get();
    c = file.peek();
  }
  if (c < 0) throw RuntimeError{RuntimeErrorCode::InputPastEnd};
  std::string field;
  while (!endsField(file.peek())) {
    if (field.size() == kMaxFieldLength) badFormat();
    field += static_cast<char>(file.get());
  }
  while (isBlank(file.peek())) file.get();
  // The separator must go now, because the skipping at the start of the next call does not pass
  // commas. In "1 2" the byte seen here is the 2, which stays for the next field. In "1,,2" the
  // second field is empty, and parseWholeNumber refuses it.
  const int end = file.peek();
  if (end == ',' || end == kLf) {
    file.get();
  } else if (end == kCr) {
    file.get();
    if (file.peek() == kLf) file.get();  // CR LF is one line end
  }
  return parseWholeNumber(field);
}

std::vector<std::int16_t> readNumberFields(const std::string& path, std::size_t count,
                                           WhileBusy whileBusy) {
  DataFile file(path, std::move(whileBusy));
  std::vector<std::int16_t> numbers(count);
  for (auto& number : numbers) number = readNumberField(file);
  return numbers;
}

PaletteTable readPaletteFile(const std::string& path, WhileBusy whileBusy) {
  const std::vector<std::int16_t> numbers =
      readNumberFields(path, kPaletteBytes, std::move(whileBusy));
  PaletteTable table{};
  std::copy(numbers.begin(), numbers.end(), table.begin());
  return table;
}

}  // namespace console
