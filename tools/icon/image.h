// An RGBA picture for the files the build makes for the desktop: the icon in
// its sizes and the screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w * h * 4), 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
  const std::uint8_t* at(int x, int y) const {
    return &rgba[static_cast<std::size_t>((y * width + x) * 4)];
  }
};

// Writes a PNG file (8 bits a channel, with alpha); false with `error` set
// on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace icon
