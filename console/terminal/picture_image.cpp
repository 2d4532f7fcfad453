#include "console/terminal/picture_image.h"

#include <chafa.h>

#include <algorithm>
#include <vector>

#include "console/render/render.h"
#include "console/terminal/chafa_ptr.h"

namespace terminal {

namespace {

// The PC shows its 320x200 pixels on a 4:3 screen.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr int kSixelBand = 6;

// The game's one kitty image, under an id of its own so that it can be
// deleted again. q=2: the terminal answers nothing, so no reply can reach
// the program as keys; C=1: the cursor stays where it is.
constexpr const char* kKittyImageStart =
    "\033_Ga=T,i=4713,q=2,C=1,f=%1,s=%2,v=%3,c=%4,r=%5,m=1\033\\";
constexpr std::string_view kKittyImageDelete = "\033_Ga=d,d=I,i=4713,q=2\033\\";

// The image's pixels: black, with the picture scaled by nearest neighbour
// into its place.
std::vector<std::uint8_t> imagePixels(const console::Screen& s, const PictureLayout& l) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(l.width) * l.height * 3, 0);
  std::vector<int> sourceColumn(static_cast<std::size_t>(l.pictureWidth));
  for (int x = 0; x < l.pictureWidth; ++x) {
    sourceColumn[static_cast<std::size_t>(x)] = x * console::kVideoWidth / l.pictureWidth;
  }
  for (int y = 0; y < l.pictureHeight; ++y) {
    const int sourceRow = y * console::kVideoHeight / l.pictureHeight;
    const std::uint8_t* source =
        &s.video[static_cast<std::size_t>(sourceRow) * console::kVideoWidth];
    std::uint8_t* out =
        &rgb[(static_cast<std::size_t>(l.pictureTop + y) * l.width + l.pictureLeft) * 3];
    for (const int sx : sourceColumn) {
      const std::size_t c = source[sx] * std::size_t{3};
      out[0] = render::dacTo8Bit(s.dac[c]);
      out[1] = render::dacTo8Bit(s.dac[c + 1]);
      out[2] = render::dacTo8Bit(s.dac[c + 2]);
      out += 3;
    }
  }
  return rgb;
}

ChafaPtr<ChafaTermInfo> termInfo() {
  // The fallback description has the sixel and kitty sequences; only the
  // kitty image's own start is the game's.
  ChafaPtr<ChafaTermInfo> info(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
  chafa_term_info_set_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1,
                          kKittyImageStart, nullptr);
  return info;
}

// libchafa 1.12 drops two bits of the last byte of every kitty chunk, which
// is an alpha byte (chunks hold whole pixels): one pixel in 128 would show
// the black behind it through. The image is opaque, so every alpha byte is
// set again.
std::string opaqueKittyChunks(std::string_view printed) {
  constexpr std::string_view kStart = "\033_G", kEnd = "\033\\";
  std::string out;
  out.reserve(printed.size());
  while (!printed.empty()) {
    const std::size_t start = printed.find(kStart);
    const std::size_t data = printed.find(';', start);
    const std::size_t end = printed.find(kEnd, start);
    if (start == std::string_view::npos || end == std::string_view::npos) {
      out += printed;
      break;
    }
    if (data == std::string_view::npos || data > end) {  // a command without data
      out += printed.substr(0, end + kEnd.size());
      printed.remove_prefix(end + kEnd.size());
      continue;
    }
    out += printed.substr(0, data + 1);
    const std::string encoded(printed.substr(data + 1, end - data - 1));
    gsize length = 0;
    guchar* bytes = g_base64_decode(encoded.c_str(), &length);
    for (gsize i = 3; i < length; i += 4) bytes[i] = 0xFF;
    gchar* fixed = g_base64_encode(bytes, length);
    out += fixed;
    g_free(fixed);
    g_free(bytes);
    out += kEnd;
    printed.remove_prefix(end + kEnd.size());
  }
  return out;
}

}  // namespace

PictureLayout pictureLayout(PictureProtocol protocol, CellSize cell, int areaRows, int areaCols) {
  PictureLayout l;
  if (protocol == PictureProtocol::Blocks || !cell.known() || areaRows < 1 || areaCols < 1) {
    return l;
  }
  const int areaWidth = areaCols * cell.width;
  int usableHeight = areaRows * cell.height;
  if (protocol == PictureProtocol::Sixel) usableHeight -= usableHeight % kSixelBand;
  // The largest 4:3 rectangle, in whole pixels.
  int width = areaWidth;
  int height = width * kAspectHeight / kAspectWidth;
  if (height > usableHeight) {
    height = usableHeight;
    width = height * kAspectWidth / kAspectHeight;
  }
  if (width < 1 || height < 1) return l;
  const int left = (areaWidth - width) / 2;
  // The image covers only the columns the picture touches.
  l.col = left / cell.width;
  l.cols = (left + width + cell.width - 1) / cell.width - l.col;
  l.rows = areaRows;
  l.width = l.cols * cell.width;
  l.height = usableHeight;
  l.pictureLeft = left - l.col * cell.width;
  l.pictureTop = (usableHeight - height) / 2;
  l.pictureWidth = width;
  l.pictureHeight = height;
  return l;
}

std::string encodePicture(const console::Screen& screen, PictureProtocol protocol,
                          const PictureLayout& layout, CellSize cell) {
  if (protocol == PictureProtocol::Blocks || layout.empty() || !cell.known()) return {};
  ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
  chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config.get(), protocol == PictureProtocol::Sixel
                                                       ? CHAFA_PIXEL_MODE_SIXELS
                                                       : CHAFA_PIXEL_MODE_KITTY);
  chafa_canvas_config_set_geometry(config.get(), layout.cols, layout.rows);
  chafa_canvas_config_set_cell_geometry(config.get(), cell.width, cell.height);
  // The picture's own colours, unchanged: no dithering, no contrast boost.
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  chafa_canvas_config_set_color_space(config.get(), CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_work_factor(config.get(), 1.0f);
  ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
  if (!canvas) return {};

  // The pixels come at the canvas's own size, so chafa scales nothing.
  const std::vector<std::uint8_t> rgb = imagePixels(screen, layout);
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8, rgb.data(), layout.width,
                               layout.height, layout.width * 3);
  const ChafaPtr<ChafaTermInfo> info = termInfo();
  GString* printed = chafa_canvas_print(canvas.get(), info.get());
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return protocol == PictureProtocol::Kitty ? opaqueKittyChunks(bytes) : bytes;
}

std::string_view pictureRemoval(PictureProtocol protocol) {
  return protocol == PictureProtocol::Kitty ? kKittyImageDelete : std::string_view();
}

}  // namespace terminal
