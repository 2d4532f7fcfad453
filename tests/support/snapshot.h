// Readable snapshots of the text screen for golden-file tests: 25 rows of
// UTF-8 glyphs, then one colour digit per cell (0-9, a-v for 0..31; '.' for
// a blank cell, whose colour cannot be seen), then the cursor.
#pragma once

#include <string>

#include "screen.h"

namespace grilli::test {

std::string snapshot(const console::Screen& screen);

// The text rows only, trailing blanks removed.
std::string screenText(const console::Screen& screen);
std::string rowText(const console::Screen& screen, int row);

// Compares with tests/golden/<name>.txt; with UPDATE_GOLDEN=1 in the
// environment the file is written instead. Returns a gtest failure message.
void expectGolden(const std::string& name, const std::string& actual);

}  // namespace grilli::test
