/*
 * Moves frames to and from PNG files through libpng's simplified API. The three writers differ
 * only in where the file comes from and whether the alpha stays; all end in one helper that checks
 * the frame, writes it and closes the file. Reading goes the other way and asks for RGBA whatever
 * the file holds.
 */
#include "console/render/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace render {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// `pixels` in libpng's `format`, the frame's size, into `file`.
bool writeImage(File file, const Frame& frame, png_uint_32 format,
                const std::vector<std::uint8_t>& pixels) {
  const auto pixelCount =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  // libpng gets a bare pointer with no length, so the buffer must match the size exactly: 2x3 in
  // RGB needs 18 bytes. A file that could not be opened arrives here as null.
  if (!file || frame.width <= 0 || frame.height <= 0 ||
      pixels.size() != pixelCount * PNG_IMAGE_PIXEL_CHANNELS(format)) {
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = format;
  const bool ok = png_image_write_to_stdio(&image, file.get(), 0, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  // Closing flushes the last buffered bytes, so a full disk may show only here. `release` keeps
  // the deleter from closing again, and the close stands before `ok` so that it also runs after a
  // failed write.
  return std::fclose(file.release()) == 0 && ok;
}

// Every pixel is opaque: RGB without the alpha keeps the files small.
std::vector<std::uint8_t> withoutAlpha(const Frame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.rgba.size() / 4 * 3);
  // Two pixels, 8 bytes, give 6; the bound leaves out an incomplete pixel at the end.
  for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
    rgb.insert(rgb.end(), frame.rgba.begin() + static_cast<std::ptrdiff_t>(i),
               frame.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return rgb;
}

}  // namespace

bool writePng(const std::string& path, const Frame& frame) {
  return writeImage(File(std::fopen(path.c_str(), "wb")), frame, PNG_FORMAT_RGB,
                    withoutAlpha(frame));
}

bool writePng(std::FILE* file, const Frame& frame) {
  return writeImage(File(file), frame, PNG_FORMAT_RGB, withoutAlpha(frame));
}

bool writePngWithAlpha(const std::string& path, const Frame& frame) {
  return writeImage(File(std::fopen(path.c_str(), "wb")), frame, PNG_FORMAT_RGBA, frame.rgba);
}

std::optional<Frame> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The format must be set before the buffer is sized, as PNG_IMAGE_SIZE depends on it: 2x3 in
  // RGBA takes 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  Frame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return frame;
}

}  // namespace render
