#include <algorithm>
#include <cstddef>

#include "console/render/render.h"
#include "console/render/vga_font.h"

namespace render {

namespace {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

Rgb fromHex(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

void resize(Frame& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

void put(Frame& out, int x, int y, Rgb c) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                          static_cast<std::size_t>(x)) *
                         4;
  out.rgba[at] = c.r;
  out.rgba[at + 1] = c.g;
  out.rgba[at + 2] = c.b;
  out.rgba[at + 3] = 0xFF;
}

// The box-drawing characters C0h-DFh run on into the ninth column so that
// their lines join; every other character leaves it blank.
bool repeatsEighthColumn(std::uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

// Mode 3's cursor start and end registers (0Ah, 0Bh) hold 0Dh and 0Eh: the
// underline covers scan lines 13 and 14 and the cell's last line stays dark.
constexpr int kCursorFirstScanLine = 13;
constexpr int kCursorLastScanLine = 14;

void renderCell(const console::Cell& cell, int row, int col, BlinkPhase phase, bool cursorHere,
                Frame& out) {
  const Rgb foreground = fromHex(vgaTextColors()[cell.color & console::kForegroundMask]);
  const Rgb background{};  // always black
  const bool glyphShown = !cell.blinks() || phase.blinkVisible;
  const auto& font = vgaFont();
  const int x0 = col * kCellWidth, y0 = row * kCellHeight;
  for (int line = 0; line < kCellHeight; ++line) {
    const std::uint8_t bits = glyphShown ? font[static_cast<std::size_t>(cell.ch) * kFontScanLines +
                                                static_cast<std::size_t>(line)]
                                         : 0;
    const bool cursorLine =
        cursorHere && line >= kCursorFirstScanLine && line <= kCursorLastScanLine;
    for (int x = 0; x < kCellWidth; ++x) {
      bool lit;
      if (x < 8) {
        lit = (bits & (0x80 >> x)) != 0;
      } else {
        lit = repeatsEighthColumn(cell.ch) && (bits & 0x01) != 0;
      }
      put(out, x0 + x, y0 + line, lit || cursorLine ? foreground : background);
    }
  }
}

void renderText(const console::Screen& screen, BlinkPhase phase, Frame& out) {
  resize(out, kTextWidth, kTextHeight);
  // A cursor past the end of a row is drawn in its last column.
  const int cursorRow = screen.cursorRow - 1;
  const int cursorCol = std::min(screen.cursorCol, console::kCols) - 1;
  const bool cursorShown = screen.cursorVisible && phase.cursorVisible;
  for (int row = 0; row < console::kRows; ++row) {
    for (int col = 0; col < console::kCols; ++col) {
      const bool cursorHere = cursorShown && row == cursorRow && col == cursorCol;
      renderCell(screen.at(row + 1, col + 1), row, col, phase, cursorHere, out);
    }
  }
}

void renderGraphics320x200(const console::Screen& screen, Frame& out) {
  resize(out, console::kVideoWidth, console::kVideoHeight);
  std::array<Rgb, 256> palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {dacTo8Bit(screen.dac[i * 3]), dacTo8Bit(screen.dac[i * 3 + 1]),
                  dacTo8Bit(screen.dac[i * 3 + 2])};
  }
  for (int y = 0; y < console::kVideoHeight; ++y) {
    for (int x = 0; x < console::kVideoWidth; ++x) {
      put(out, x, y, palette[screen.video[static_cast<std::size_t>(y * console::kVideoWidth + x)]]);
    }
  }
}

// Mode 12 is selected only for a moment and nothing is drawn in it.
void renderGraphics640x480(Frame& out) {
  resize(out, kGraphics12Width, kGraphics12Height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) put(out, x, y, Rgb{});
  }
}

}  // namespace

void renderScreen(const console::Screen& screen, BlinkPhase phase, Frame& out) {
  switch (screen.mode) {
    case console::ScreenMode::Graphics320x200: renderGraphics320x200(screen, out); return;
    case console::ScreenMode::Graphics640x480: renderGraphics640x480(out); return;
    case console::ScreenMode::Text: break;
  }
  renderText(screen, phase, out);
}

}  // namespace render
