#include "stand_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "canvas.h"
#include "scenery.h"
#include "screen.h"

namespace icon {

namespace {

using Mask = std::array<std::string_view, kCellHeight>;  // '#' where the glyph has ink

// The shapes of the glyphs the stand is drawn with, at the art's cell size.
// Block elements are exact; a letter becomes a stroke of ink on its row,
// which is what text is at the size of an icon.
struct GlyphShape {
  std::string_view glyph;
  Mask mask;
};
const GlyphShape kShapes[] = {
    {"█", {"####", "####", "####", "####", "####", "####", "####", "####"}},
    {"▀", {"####", "####", "####", "####", "....", "....", "....", "...."}},
    {"▄", {"....", "....", "....", "....", "####", "####", "####", "####"}},
    {"▒", {"#.#.", ".#.#", "#.#.", ".#.#", "#.#.", ".#.#", "#.#.", ".#.#"}},
    {"║", {".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##."}},
    {"╧", {".##.", ".##.", ".##.", "####", "####", "....", "....", "...."}},
    {"☺", {"....", ".##.", "####", "####", "####", ".##.", "....", "...."}},
    {"▬", {"....", "....", "....", "....", "####", "####", "....", "...."}},
    {"-", {"....", "....", "....", "###.", "....", "....", "....", "...."}},
};
constexpr Mask kLetter = {"....", "....", "###.", "###.", "###.", "###.", "....", "...."};
constexpr Mask kBlank = {"....", "....", "....", "....", "....", "....", "....", "...."};

const Mask& maskOf(std::uint8_t ch) {
  if (ch == ' ') return kBlank;
  for (const GlyphShape& s : kShapes) {
    if (static_cast<std::uint8_t>(maker::screenBytes(s.glyph)[0]) == ch) return s.mask;
  }
  return kLetter;
}

// A text colour of the VGA as 8-bit red, green and blue.
std::array<std::uint8_t, 3> textColor(int color) {
  const auto& dac = console::standardPalette13();
  std::array<std::uint8_t, 3> rgb{};
  for (std::size_t k = 0; k < 3; ++k) {
    const int c = dac[static_cast<std::size_t>(color * 3) + k];
    rgb[k] = static_cast<std::uint8_t>(c * 255 / 63);
  }
  return rgb;
}

// The stand open for business: shutter up and the sign lit.
constexpr maker::StandLook kOpenStand{0, 14, -1};

}  // namespace

Image standArt() {
  maker::Canvas canvas;
  drawStand(canvas, 1, 1, kOpenStand);
  Image art(maker::kStandWidth * kCellWidth, maker::kStandHeight * kCellHeight);
  std::vector<bool> ink(static_cast<std::size_t>(art.width * art.height), false);
  for (int row = 0; row < maker::kStandHeight; ++row) {
    for (int col = 0; col < maker::kStandWidth; ++col) {
      const maker::Cell cell = canvas.at(row + 1, col + 1);
      const Mask& mask = maskOf(cell.ch);
      const auto rgb = textColor(cell.color);
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          if (mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') continue;
          const int px = col * kCellWidth + x, py = row * kCellHeight + y;
          std::copy(rgb.begin(), rgb.end(), art.at(px, py));
          art.at(px, py)[3] = 255;
          ink[static_cast<std::size_t>(py * art.width + px)] = true;
        }
      }
    }
  }
  // The black of the screen between the walls belongs to the stand; outside
  // them the icon is see-through.
  for (int y = 0; y < art.height; ++y) {
    int first = art.width, last = -1;
    for (int x = 0; x < art.width; ++x) {
      if (ink[static_cast<std::size_t>(y * art.width + x)]) {
        first = std::min(first, x);
        last = x;
      }
    }
    for (int x = first; x <= last; ++x) art.at(x, y)[3] = 255;
  }
  return art;
}

Image fitToSquare(const Image& art, int size) {
  Image out(size, size);
  if (art.width <= 0 || art.height <= 0 || size <= 0) return out;
  // A margin of a sixteenth on each side, as icon themes leave.
  const double room = size * 14.0 / 16.0;
  const double scale = room / std::max(art.width, art.height);
  const double left = (size - art.width * scale) / 2, top = (size - art.height * scale) / 2;
  // How much of art pixel `i` (from `origin`, `scale` wide) covers [a, a + 1).
  auto overlap = [scale](double origin, int i, double a) {
    const double lo = origin + i * scale, hi = lo + scale;
    return std::max(0.0, std::min(hi, a + 1) - std::max(lo, a));
  };
  for (int v = 0; v < size; ++v) {
    const int y0 = std::max(0, static_cast<int>(std::floor((v - top) / scale)));
    const int y1 = std::min(art.height - 1, static_cast<int>(std::floor((v + 1 - top) / scale)));
    for (int u = 0; u < size; ++u) {
      const int x0 = std::max(0, static_cast<int>(std::floor((u - left) / scale)));
      const int x1 = std::min(art.width - 1, static_cast<int>(std::floor((u + 1 - left) / scale)));
      // Colours averaged weighted by their alpha, so see-through pixels
      // lend the edges no colour.
      double sum[4] = {0, 0, 0, 0};
      for (int y = y0; y <= y1; ++y) {
        const double wy = overlap(top, y, v);
        for (int x = x0; x <= x1; ++x) {
          const double w = wy * overlap(left, x, u);
          const std::uint8_t* p = art.at(x, y);
          const double a = w * p[3] / 255.0;
          for (int k = 0; k < 3; ++k) sum[k] += a * p[k];
          sum[3] += a;
        }
      }
      std::uint8_t* q = out.at(u, v);
      if (sum[3] <= 0) continue;
      for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>(std::lround(sum[k] / sum[3]));
      q[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0, sum[3]) * 255));
    }
  }
  return out;
}

std::string artSvg(const Image& art) {
  const int side = std::max(art.width, art.height) * 16 / 14;
  char line[160];
  std::snprintf(line, sizeof line,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                side, side, side, side);
  std::string svg = line;
  std::snprintf(line, sizeof line, "<g transform=\"translate(%d %d)\">\n", (side - art.width) / 2,
                (side - art.height) / 2);
  svg += line;
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width;) {
      const std::uint8_t* p = art.at(x, y);
      int end = x + 1;
      while (end < art.width && std::equal(p, p + 4, art.at(end, y))) ++end;
      if (p[3] != 0) {
        std::snprintf(
            line, sizeof line,
            "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n", x, y,
            end - x, p[0], p[1], p[2]);
        svg += line;
      }
      x = end;
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace icon
