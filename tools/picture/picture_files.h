// The two files of a picture: the palette as decimal text and the pixels as
// a memory image for the 320x200 screen at A000h:0000h.
#pragma once

#include <string>

#include "tools/picture/pixel_canvas.h"

namespace picture {

// 768 numbers, red, green and blue of colours 0 to 255, one per line,
// each line ending in CR LF.
std::string paletteFileText(const Palette& palette);

// The 7-byte header (marker FDh, segment A000h, offset 0000h, length FA00h,
// little-endian) and the 64000 pixel bytes.
std::string pictureFileBytes(const Canvas& canvas);

// Writes both files as base name + ".pal" and + ".kuv"; false on failure.
bool writePictureFiles(const std::string& basePath, const Palette& palette, const Canvas& canvas);

}  // namespace picture
