/*
 * Compares a rendered frame byte for byte with a stored PNG and reports the first difference only,
 * or stores the frame as that PNG when the environment asks for it.
 */
#include "tests/render/golden_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "console/render/png_file.h"

#ifndef GRILLI_GOLDEN_DIR
#error "GRILLI_GOLDEN_DIR must name the golden-file directory"
#endif

namespace grilli::test {

void expectGoldenPng(const std::string& name, const render::Frame& actual) {
  const std::string path = std::string(GRILLI_GOLDEN_DIR) + "/" + name + ".png";
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update && std::string_view(update) == "1") {
    ASSERT_TRUE(render::writePng(path, actual)) << "cannot write " << path;
    return;
  }
  const auto expected = render::readPng(path);
  ASSERT_TRUE(expected) << "no golden image " << path << " (run with UPDATE_GOLDEN=1 to write it)";
  const std::string actualPath = name + ".actual.png";
  // Sizes are compared first because the loop below uses one index for both buffers.
  if (expected->width != actual.width || expected->height != actual.height) {
    render::writePng(actualPath, actual);
    ADD_FAILURE() << name << ": " << actual.width << "x" << actual.height << " instead of "
                  << expected->width << "x" << expected->height << "; see " << actualPath;
    return;
  }
  for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
    if (actual.rgba[i] != expected->rgba[i]) {
      render::writePng(actualPath, actual);
      // Four bytes make a pixel, so in a 720-wide frame byte 2884 is pixel 721, reported as x 1, y
      // 1.
      const std::size_t pixel = i / 4;
      ADD_FAILURE() << name << ": first difference at x " << pixel % std::size_t(actual.width)
                    << ", y " << pixel / std::size_t(actual.width) << "; see " << actualPath;
      return;
    }
  }
}

}  // namespace grilli::test
