/*
 * Builds the palette text and the pixel image in memory, then writes each to its file in one go.
 */
#include "tools/picture/picture_files.h"

#include <fstream>

namespace picture {

namespace {

// Low byte first: the picture length, 320 * 200 = FA00h, goes out as 00 FA.
void putWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing before the test lets a failed write of the buffered bytes count.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::string paletteFileText(const Palette& palette) {
  std::string text;
  for (const Rgb& c : palette) {
    for (int component : {c.r, c.g, c.b}) text += std::to_string(component) + "\r\n";
  }
  return text;
}

std::string pictureFileBytes(const Canvas& canvas) {
  std::string bytes;
  bytes += static_cast<char>(0xFD);
  putWord(bytes, 0xA000);
  putWord(bytes, 0x0000);
  putWord(bytes, kWidth * kHeight);
  bytes.append(reinterpret_cast<const char*>(canvas.pixels().data()), canvas.pixels().size());
  return bytes;
}

bool writePictureFiles(const std::string& basePath, const Palette& palette, const Canvas& canvas) {
  // The pixel file is not tried when the palette fails.
  return writeFile(basePath + ".pal", paletteFileText(palette)) &&
         writeFile(basePath + ".kuv", pictureFileBytes(canvas));
}

}  // namespace picture
