/*
 * Encodes RGBA pixels as a PNG with libpng's simplified API, after checking that the buffer
 * matches the size, and reports failure as text.
 */
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "image.h"

namespace icon {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width * height * 4)) {
    error = "no picture to write";
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  png_image image;
  // libpng expects a cleared structure with the version set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_stdio(&image, file.get(), 0, rgba.data(), 0, nullptr) != 0;
  if (!written) error = image.message;
  png_image_free(&image);
  // release() hands the file to this fclose, so the deleter can't close it twice. A late write
  // error surfaces here, and libpng's own message is kept if encoding failed.
  if (std::fclose(file.release()) != 0 && written) {
    error = std::strerror(errno);
    return false;
  }
  return written;
}

}  // namespace icon
