/*
 * Turns a console screen into plain text and compares that text with a stored golden file.
 * snapshot builds on screenText, which builds on rowText, and expectGolden takes the finished
 * string, so it can check other text too.
 */
#include "tests/support/snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/cp437.h"

#ifndef GRILLI_GOLDEN_DIR
#error "GRILLI_GOLDEN_DIR must name the golden-file directory"
#endif

namespace grilli::test {

std::string rowText(const console::Screen& screen, int row) {
  std::string line;
  // Rows and columns count from 1. Each character becomes UTF-8, so the line may hold more bytes
  // than the screen has columns.
  for (int col = 1; col <= console::kCols; ++col) line += cp437::glyphUtf8(screen.at(row, col).ch);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string screenText(const console::Screen& screen) {
  std::string out;
  for (int row = 1; row <= console::kRows; ++row) out += rowText(screen, row) + "\n";
  return out;
}

std::string snapshot(const console::Screen& screen) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::ostringstream out;
  out << "mode " << static_cast<int>(screen.mode) << "\n";
  out << screenText(screen);
  out << "colours\n";
  for (int row = 1; row <= console::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= console::kCols; ++col) {
      const auto& c = screen.at(row, col);
      const bool blank = c.ch == ' ' || c.ch == 0 || c.ch == 0xFF;
      // The low five bits pick one of the 32 digits: colour 7 gives 7, colour 17 gives h.
      line += blank ? '.' : kDigits[c.color & 31];
    }
    out << line << "\n";
  }
  out << "cursor " << screen.cursorRow << " " << screen.cursorCol << "\n";
  return out.str();
}

void expectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(GRILLI_GOLDEN_DIR) + "/" + name + ".txt";
  const char* update = std::getenv("UPDATE_GOLDEN");
  // Only the exact value "1" writes the file, and then nothing is compared.
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The failure is not fatal: the test goes on, and the message carries the whole actual text.
    ADD_FAILURE() << "no golden file " << path << " (run with UPDATE_GOLDEN=1 to write it)\n"
                  << actual;
    return;
  }
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "screen differs from " << path;
}

}  // namespace grilli::test
