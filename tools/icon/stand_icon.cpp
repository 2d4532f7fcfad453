/*
 * Turns the stand from text cells into a picture with a transparent surround, then into a square
 * bitmap or an SVG. standArt makes the art, and the two converters each take it without changing
 * it. Both stretch the rows by kPixelAspect and let the longer side fill 14/16 of the square, so
 * bitmap and SVG have the same layout. Alpha 0 marks what is outside the stand, and both
 * converters leave it out.
 */
#include "tools/icon/stand_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "console/screen.h"
#include "tools/play/maker/canvas.h"
#include "tools/play/maker/scenery.h"

namespace icon {

namespace {

// The stand open for business: shutter up and the sign lit.
constexpr maker::StandLook kOpenStand{0, 14, -1};

// The caller keeps x and y inside the frame: the offset is computed with no bounds check.
std::uint8_t* pixel(render::Frame& f, int x, int y) {
  return &f.rgba[static_cast<std::size_t>((y * f.width + x) * 4)];
}
const std::uint8_t* pixel(const render::Frame& f, int x, int y) {
  return &f.rgba[static_cast<std::size_t>((y * f.width + x) * 4)];
}

}  // namespace

render::Frame standArt() {
  maker::Canvas canvas;
  drawStand(canvas, 1, 1, kOpenStand);
  console::Screen screen;
  for (int row = 1; row <= maker::kStandHeight; ++row) {
    for (int col = 1; col <= maker::kStandWidth; ++col) {
      const maker::Cell cell = canvas.at(row, col);
      screen.at(row, col) = console::Cell{cell.ch, cell.color};
    }
  }
  // The stand was drawn at row 1, column 1, so it is the top-left corner of the rendered screen
  // and the same x and y serve both frames below.
  render::Frame whole;
  render::renderScreen(screen, render::BlinkPhase{}, whole);

  render::Frame art;
  art.width = maker::kStandWidth * render::kCellWidth;
  art.height = maker::kStandHeight * render::kCellHeight;
  art.rgba.assign(static_cast<std::size_t>(art.width * art.height * 4), 0);
  for (int y = 0; y < art.height; ++y) {
    // The screen's black between the stand's walls belongs to the stand;
    // outside them the icon is see-through.
    int first = art.width, last = -1;
    // A row with no lit pixel keeps first past the right edge and last at -1, so the copy below
    // does nothing. With lit pixels at 5 and 90, columns 5 to 90 are copied, black ones included.
    for (int x = 0; x < art.width; ++x) {
      const std::uint8_t* p = pixel(whole, x, y);
      if (p[0] || p[1] || p[2]) {
        first = std::min(first, x);
        last = x;
      }
    }
    for (int x = first; x <= last; ++x) std::copy_n(pixel(whole, x, y), 4, pixel(art, x, y));
  }
  return art;
}

render::Frame fitToSquare(const render::Frame& art, int size) {
  render::Frame out;
  out.width = out.height = std::max(size, 0);
  out.rgba.assign(static_cast<std::size_t>(out.width * out.height * 4), 0);
  if (art.width <= 0 || art.height <= 0 || size <= 0) return out;
  // A margin of a sixteenth on each side, as icon themes leave.
  const double room = size * 14.0 / 16.0;
  // The longer side on the display sets the scale. Art of 720 x 400 counts as 720 x 540, so at
  // size 64 the room is 56, the picture 56 x 42, left 4 and top 11.
  const double scaleX = room / std::max<double>(art.width, art.height * kPixelAspect);
  const double scaleY = scaleX * kPixelAspect;
  const double left = (size - art.width * scaleX) / 2, top = (size - art.height * scaleY) / 2;
  // How much of art pixel `i` (from `origin`, `scale` long) covers [a, a + 1).
  auto overlap = [](double origin, double scale, int i, double a) {
    // With origin 4 and scale 0.5, art pixel 1 spans 4.5 to 5: it covers half of output pixel 4
    // and none of pixel 5.
    const double lo = origin + i * scale, hi = lo + scale;
    return std::max(0.0, std::min(hi, a + 1) - std::max(lo, a));
  };
  for (int v = 0; v < size; ++v) {
    // The output row is mapped back to the art rows it may touch. The range can take in a
    // neighbour that only meets the edge, but its overlap is 0 and adds nothing.
    const int y0 = std::max(0, static_cast<int>(std::floor((v - top) / scaleY)));
    const int y1 = std::min(art.height - 1, static_cast<int>(std::floor((v + 1 - top) / scaleY)));
    for (int u = 0; u < size; ++u) {
      const int x0 = std::max(0, static_cast<int>(std::floor((u - left) / scaleX)));
      const int x1 = std::min(art.width - 1, static_cast<int>(std::floor((u + 1 - left) / scaleX)));
      // Colours averaged weighted by their alpha, so see-through pixels
      // lend the edges no colour.
      double sum[4] = {0, 0, 0, 0};
      for (int y = y0; y <= y1; ++y) {
        const double wy = overlap(top, scaleY, y, v);
        for (int x = x0; x <= x1; ++x) {
          const std::uint8_t* p = pixel(art, x, y);
          const double a = wy * overlap(left, scaleX, x, u) * p[3] / 255.0;
          for (int k = 0; k < 3; ++k) sum[k] += a * p[k];
          sum[3] += a;
        }
      }
      // Nothing visible lies here, so the pixel stays transparent and the division by sum[3] below
      // never meets zero.
      if (sum[3] <= 0) continue;
      std::uint8_t* q = pixel(out, u, v);
      // Dividing by the summed weight gives back the plain colour. A pixel half covered by opaque
      // red stays full red and gets alpha 128.
      for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>(std::lround(sum[k] / sum[3]));
      q[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0, sum[3]) * 255));
    }
  }
  return out;
}

std::string artSvg(const render::Frame& art) {
  // A run of like pixels in a row, grown downwards while the rows below
  // have the same run.
  struct Run {
    int x, width, firstRow, rows;
    std::uint32_t rgb;
  };
  // `open` holds the runs that reach the previous row, `done` the rectangles that can't grow any
  // more.
  std::vector<Run> done, open;
  for (int y = 0; y < art.height; ++y) {
    std::vector<Run> row;
    for (int x = 0; x < art.width;) {
      const std::uint8_t* p = pixel(art, x, y);
      int end = x + 1;
      while (end < art.width && std::equal(p, p + 4, pixel(art, end, y))) ++end;
      if (p[3] != 0)
        row.push_back({x, end - x, y, 1, std::uint32_t(p[0] << 16 | p[1] << 8 | p[2])});
      x = end;
    }
    for (Run& r : row) {
      // Only a run with the same start, width and colour continues the rectangle above. The same
      // run on rows 3 to 5 ends as firstRow 3, rows 3.
      const auto above = std::find_if(open.begin(), open.end(), [&](const Run& o) {
        return o.x == r.x && o.width == r.width && o.rgb == r.rgb;
      });
      if (above != open.end())
        r = {above->x, above->width, above->firstRow, above->rows + 1, r.rgb};
    }
    // An open run that no run of this row took over is finished. A run that starts in this row has
    // firstRow y, so it can't be mistaken for a continuation.
    for (const Run& o : open) {
      if (std::none_of(row.begin(), row.end(),
                       [&](const Run& r) { return r.firstRow == o.firstRow && r.x == o.x; })) {
        done.push_back(o);
      }
    }
    open = std::move(row);
  }
  // Runs that reach the last row have no row below to close them.
  done.insert(done.end(), open.begin(), open.end());

  // The art's rows are kPixelAspect tall; a rectangle ends where the one
  // below begins, so no seam shows between them.
  const double height = art.height * kPixelAspect;
  const double side = std::max<double>(art.width, height) * 16 / 14;
  const double left = (side - art.width) / 2, top = (side - height) / 2;
  char line[200];
  std::snprintf(line, sizeof line,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "viewBox=\"0 0 %.3f %.3f\" shape-rendering=\"crispEdges\">\n",
                side, side, side, side);
  std::string svg = line;
  for (const Run& r : done) {
    const double y0 = top + r.firstRow * kPixelAspect;
    const double y1 = top + (r.firstRow + r.rows) * kPixelAspect;
    std::snprintf(line, sizeof line,
                  "<rect x=\"%.3f\" y=\"%.3f\" width=\"%d\" height=\"%.3f\" fill=\"#%06x\"/>\n",
                  left + r.x, y0, r.width, y1 - y0, static_cast<unsigned>(r.rgb));
    svg += line;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace icon
