// Readable snapshots of the screen for golden-file tests: the screen mode,
// the 25 text rows in UTF-8 glyphs without their trailing blanks, then one
// colour digit per cell (0-9, a-v for 0..31; '.' for a blank cell, whose
// colour cannot be seen), then the cursor's row and column.
#pragma once

#include <string>

#include "console/screen.h"

namespace grilli::test {

std::string snapshot(const console::Screen& screen);

// The text rows only, trailing blanks removed.
std::string screenText(const console::Screen& screen);
std::string rowText(const console::Screen& screen, int row);

// Compares with tests/golden/<name>.txt and fails the test when they differ
// or the file is missing; with UPDATE_GOLDEN=1 in the environment the file is
// written instead.
void expectGolden(const std::string& name, const std::string& actual);

}  // namespace grilli::test
