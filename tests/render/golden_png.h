// Pixel-exact golden images: a frame compared with tests/golden/<name>.png.
// With UPDATE_GOLDEN=1 in the environment the file is written instead; on a
// difference the frame is written next to the test binary for a look.
#pragma once

#include <string>

#include "console/render/render.h"

namespace grilli::test {

void expectGoldenPng(const std::string& name, const render::Frame& actual);

}  // namespace grilli::test
