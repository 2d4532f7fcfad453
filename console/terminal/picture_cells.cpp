#include "console/terminal/picture_cells.h"

#include <chafa.h>

#include <array>

#include "console/render/render.h"
#include "console/terminal/chafa_ptr.h"

namespace terminal {

namespace {

// The PC shows its 320x200 pixels on a 4:3 screen, and a terminal cell is
// about half as wide as it is high.
constexpr int kShownWidth = 320;
constexpr int kShownHeight = 240;
constexpr float kCellWidthPerHeight = 0.5f;

// Six-bit DAC components as 8-bit RGBA.
std::vector<std::uint8_t> rgbaPixels(const console::Screen& s) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(console::kVideoBytes) * 4);
  for (std::size_t i = 0; i < s.video.size(); ++i) {
    const std::size_t c = s.video[i] * std::size_t{3};
    rgba[i * 4] = render::dacTo8Bit(s.dac[c]);
    rgba[i * 4 + 1] = render::dacTo8Bit(s.dac[c + 1]);
    rgba[i * 4 + 2] = render::dacTo8Bit(s.dac[c + 2]);
    rgba[i * 4 + 3] = 0xFF;
  }
  return rgba;
}

// A description with more than 256 colours takes 24-bit values as colour
// numbers.
constexpr int kIndexedColors = 256;

ChafaCanvasMode canvasMode(int termColors) {
  if (termColors > kIndexedColors) return CHAFA_CANVAS_MODE_TRUECOLOR;
  // With 256 colours the first 16 are left out: they follow the terminal's
  // theme, the cube and the grey ramp do not.
  if (termColors >= 256) return CHAFA_CANVAS_MODE_INDEXED_240;
  if (termColors >= 16) return CHAFA_CANVAS_MODE_INDEXED_16;
  return CHAFA_CANVAS_MODE_INDEXED_8;
}

}  // namespace

bool pictureIsBlack(const console::Screen& s) {
  std::array<bool, 256> used{};
  for (const std::uint8_t px : s.video) used[px] = true;
  for (std::size_t c = 0; c < used.size(); ++c) {
    if (used[c] && (s.dac[c * 3] | s.dac[c * 3 + 1] | s.dac[c * 3 + 2]) != 0) return false;
  }
  return true;
}

PictureCells renderPicture(const console::Screen& screen, int termRows, int termCols,
                           int termColors, bool blockGlyphs) {
  PictureCells out;
  if (termColors < 8 || termRows < 1 || termCols < 1 || pictureIsBlack(screen)) return out;

  gint width = termCols, height = termRows;
  chafa_calc_canvas_geometry(kShownWidth, kShownHeight, &width, &height, kCellWidthPerHeight, TRUE,
                             FALSE);
  if (width < 1 || height < 1) return out;

  ChafaPtr<ChafaSymbolMap> symbols(chafa_symbol_map_new());
  chafa_symbol_map_add_by_tags(
      symbols.get(),
      blockGlyphs ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE)
                  : CHAFA_SYMBOL_TAG_SPACE);
  ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
  chafa_canvas_config_set_canvas_mode(config.get(), canvasMode(termColors));
  chafa_canvas_config_set_pixel_mode(config.get(), CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_geometry(config.get(), width, height);
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
  chafa_canvas_config_set_color_space(config.get(), CHAFA_COLOR_SPACE_DIN99D);
  // The picture is drawn once, so it may as well be drawn carefully.
  chafa_canvas_config_set_work_factor(config.get(), 1.0f);
  ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));

  const std::vector<std::uint8_t> rgba = rgbaPixels(screen);
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                               console::kVideoWidth, console::kVideoHeight,
                               console::kVideoWidth * 4);

  out.rows = height;
  out.cols = width;
  out.top = (termRows - height) / 2;
  out.left = (termCols - width) / 2;
  out.cells.reserve(static_cast<std::size_t>(width * height));
  const bool direct = termColors > kIndexedColors;
  const int blackIndex = termColors >= 256 && !direct ? 16 : 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      gint fg = 0, bg = 0;
      chafa_canvas_get_raw_colors_at(canvas.get(), x, y, &fg, &bg);
      if (direct) {
        // Packed RGB with the alpha above it.
        fg = fg < 0 ? blackIndex : fg & 0xFFFFFF;
        bg = bg < 0 ? blackIndex : bg & 0xFFFFFF;
      }
      // Anything outside the terminal's colours (chafa's marks for
      // transparency) shows as black.
      if (fg < 0 || fg >= termColors) fg = blackIndex;
      if (bg < 0 || bg >= termColors) bg = blackIndex;
      out.cells.push_back(
          {static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y)), fg, bg});
    }
  }
  return out;
}

}  // namespace terminal
