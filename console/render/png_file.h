// Frames as PNG files, for screenshots and golden images: 8-bit RGB, no
// interlace, so equal frames give equal files.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "console/render/render.h"

namespace render {

// Writes the frame (its alpha dropped); false when the file cannot be written.
bool writePng(const std::string& path, const Frame& frame);
// The same into a file the caller has created and opened for writing, which
// it closes (nothing is written when `file` is null).
bool writePng(std::FILE* file, const Frame& frame);
// The same with the alpha kept, for pictures that are partly see-through.
bool writePngWithAlpha(const std::string& path, const Frame& frame);

// Reads any PNG that libpng can turn into 8-bit RGBA; nothing on failure.
std::optional<Frame> readPng(const std::string& path);

}  // namespace render
