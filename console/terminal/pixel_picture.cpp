#include "console/terminal/pixel_picture.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "console/system/write_all.h"
#include "console/terminal/picture_cells.h"
#include "console/terminal/picture_image.h"
#include "console/terminal/terminal_description.h"

namespace terminal {

namespace {

// The cursor saved and restored around the image, so that curses finds it
// where it left it.
constexpr std::string_view kSaveCursor = "\0337";
constexpr std::string_view kRestoreCursor = "\0338";

void send(std::string_view bytes) { (void)sys::writeAll(STDOUT_FILENO, bytes); }

}  // namespace

CellSize windowCellSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    return {ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row};
  }
  return {};
}

CellSize PixelPicture::cellSize() const {
  const CellSize window = windowCellSize();
  return window.known() ? window : answeredCell_;
}

bool PixelPicture::available() const {
  return protocol_ != PictureProtocol::Blocks && cellSize().known();
}

void PixelPicture::show(const console::Screen& screen, int top, int left, int terminalRows) {
  if (pictureIsBlack(screen)) return;
  const CellSize cell = cellSize();
  const bool sixel = protocol_ == PictureProtocol::Sixel;
  // A sixel image moves the cursor to the row below it, which scrolls the
  // terminal when the image reaches its last row: there it keeps one row
  // clear.
  const int rows =
      sixel && top + console::kRows >= terminalRows ? console::kRows - 1 : console::kRows;
  const PictureLayout layout = pictureLayout(protocol_, cell, rows, console::kCols);
  const std::string image = encodePicture(screen, protocol_, layout, cell);
  if (image.empty()) return;
  std::string out(kSaveCursor);
  out += cursorTo(top, left + layout.col);
  out += image;
  out += kRestoreCursor;
  send(out);
  shown_ = true;
}

bool PixelPicture::remove() {
  if (!shown_) return false;
  shown_ = false;
  send(pictureRemoval(protocol_));
  return protocol_ == PictureProtocol::Sixel;
}

}  // namespace terminal
