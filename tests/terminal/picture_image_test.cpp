// Mode 13's picture as a sixel or kitty image, without a terminal: where it
// lies, and that its pixels are the picture's own.
#include "console/terminal/picture_image.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>

namespace {

using terminal::CellSize;
using terminal::PictureLayout;
using terminal::PictureProtocol;

// Six bits to eight, with the top two bits repeated at the bottom so that the range is filled: 0
// stays 0, 32 becomes 130 and 63 becomes 255.
std::uint8_t widen(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

// Stripes of 128 colours across and down, each colour its own, so that a
// pixel of the image tells which pixel of the picture it shows.
console::Screen stripes() {
  console::Screen s;
  s.mode = console::ScreenMode::Graphics320x200;
  // Red gives the colour's number within its group of 64 and green tells the groups apart: colour
  // 5 is (5, 1, 58), colour 69 is (5, 17, 58). Red and blue add up to 63, so no colour is near
  // black and a pixel that was never drawn can't pass for a right one.
  for (int c = 0; c < 256; ++c) {
    s.dac[static_cast<std::size_t>(c * 3)] = static_cast<std::uint8_t>(c & 63);
    s.dac[static_cast<std::size_t>(c * 3 + 1)] = static_cast<std::uint8_t>(c >> 2);
    s.dac[static_cast<std::size_t>(c * 3 + 2)] = static_cast<std::uint8_t>(63 - (c & 63));
  }
  for (int y = 0; y < console::kVideoHeight; ++y) {
    for (int x = 0; x < console::kVideoWidth; ++x) {
      // Each stripe is 5 pixels wide and 100 high. x / 5 runs from 0 to 63 and the lower half adds
      // 64: x = 12, y = 150 gives 2 + 64 = 66.
      s.video[static_cast<std::size_t>(y * console::kVideoWidth + x)] =
          static_cast<std::uint8_t>((x / 5 + y / 100 * 64) & 127);
    }
  }
  return s;
}

TEST(PictureLayout, LargestCentred4To3InTheArea) {
  struct Case {
    PictureProtocol protocol;
    CellSize cell;
  };
  // In all but the last case the height is the limit: cells of 9x16 make an area of 720x400, where
  // 4:3 needs only about 533 columns of pixels. Cells of 3x40 make 240x1000, so there the width is
  // the limit and the picture is about 180 high.
  for (const Case c :
       {Case{PictureProtocol::Sixel, {6, 13}}, Case{PictureProtocol::Kitty, {6, 13}},
        Case{PictureProtocol::Sixel, {9, 16}}, Case{PictureProtocol::Kitty, {10, 20}},
        Case{PictureProtocol::Sixel, {7, 15}}, Case{PictureProtocol::Kitty, {20, 10}},
        Case{PictureProtocol::Sixel, {3, 40}}}) {
    const PictureLayout l = terminal::pictureLayout(c.protocol, c.cell, 25, 80);
    SCOPED_TRACE(std::to_string(c.cell.width) + "x" + std::to_string(c.cell.height) +
                 (c.protocol == PictureProtocol::Sixel ? " sixel" : " kitty"));
    const int areaWidth = 80 * c.cell.width, areaHeight = 25 * c.cell.height;
    ASSERT_FALSE(l.empty());
    // 4:3 to the pixel, and touching the area on two sides.
    EXPECT_LE(std::abs(l.pictureWidth * 3 - l.pictureHeight * 4), 4);
    // Either the picture is as wide as the area, or it is as high as the image but for less than
    // one sixel band.
    EXPECT_TRUE(l.pictureWidth == areaWidth || l.height - l.pictureHeight < 6);
    // The image: whole cells, inside the area, every row, the picture inside it.
    EXPECT_EQ(l.rows, 25);
    // The image starts and ends on cell borders, so a picture that doesn't fill its outer cells
    // gets a margin inside the image.
    EXPECT_EQ(l.width, l.cols * c.cell.width);
    EXPECT_LE(l.height, areaHeight);
    // Sixels come in bands of six rows, so up to five rows of pixels may be lost: 25 cells of 13
    // make 325, and 324 is the nearest multiple of 6. Kitty has no bands and must use the full
    // height.
    EXPECT_GT(l.height, areaHeight - (c.protocol == PictureProtocol::Sixel ? 6 : 1));
    if (c.protocol == PictureProtocol::Sixel) {
      EXPECT_EQ(l.height % 6, 0);
    }
    EXPECT_GE(l.col, 0);
    EXPECT_LE(l.col + l.cols, 80);
    EXPECT_GE(l.pictureLeft, 0);
    EXPECT_LE(l.pictureLeft + l.pictureWidth, l.width);
    EXPECT_LT(l.pictureLeft, c.cell.width);  // no cell of mere margin
    EXPECT_GT(l.pictureLeft + l.pictureWidth, l.width - c.cell.width);
    EXPECT_GE(l.pictureTop, 0);
    EXPECT_LE(l.pictureTop + l.pictureHeight, l.height);
    // Centred: the margins on either side differ by a pixel at most.
    const int left = l.col * c.cell.width + l.pictureLeft;
    // The left margin has two parts, the cells left of the image and the pixels inside it. Only
    // their sum can be centred to the pixel.
    EXPECT_LE(std::abs(left - (areaWidth - left - l.pictureWidth)), 1);
    EXPECT_LE(std::abs(l.pictureTop - (l.height - l.pictureTop - l.pictureHeight)), 1);
  }
}

TEST(PictureLayout, NoImageWithoutPixelsToPlaceItBy) {
  // Four ways to have no image: a protocol without pixels, a cell of unknown size, a cell without
  // height, and an area only 2 pixels high, too low for one band of sixels.
  EXPECT_TRUE(terminal::pictureLayout(PictureProtocol::Blocks, {8, 16}, 25, 80).empty());
  EXPECT_TRUE(terminal::pictureLayout(PictureProtocol::Sixel, {0, 0}, 25, 80).empty());
  EXPECT_TRUE(terminal::pictureLayout(PictureProtocol::Kitty, {8, 0}, 25, 80).empty());
  EXPECT_TRUE(terminal::pictureLayout(PictureProtocol::Sixel, {8, 1}, 2, 80).empty());
  // The layout itself is valid here, so it is the protocol alone that makes the result empty.
  EXPECT_EQ(terminal::encodePicture(
                stripes(), PictureProtocol::Blocks,
                terminal::pictureLayout(PictureProtocol::Kitty, {8, 16}, 25, 80), {8, 16}),
            "");
}

// The kitty image's control keys and its RGBA pixels.
struct KittyImage {
  std::string keys;
  int width = 0, height = 0, cols = 0, rows = 0;
  std::string rgba;
};

// Walks through the kitty commands in order and joins their payloads. A large image is sent in
// several commands, and only the one with a=T describes it; the others just carry more data.
KittyImage decodeKitty(const std::string& bytes) {
  KittyImage image;
  // The first group is the control keys, up to a semicolon or ESC; the second is the payload,
  // which may be missing. ESC and a backslash end the command.
  const std::regex command("\033_G([^;\033]*)(?:;([^\033]*))?\033\\\\");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), command);
       it != std::sregex_iterator(); ++it) {
    const std::string keys = (*it)[1];
    if (keys.find("a=T") != std::string::npos) image.keys = keys;
    // Each chunk is base64 of its own, padding and all.
    const std::string chunk = (*it)[2];
    gsize length = 0;
    guchar* data = g_base64_decode(chunk.c_str(), &length);
    // Appended with its length, as pixel data may hold zero bytes.
    image.rgba.append(reinterpret_cast<const char*>(data), length);
    // GLib allocates the decoded buffer and the caller has to free it.
    g_free(data);
  }
  // A key counts only at the start or after a comma, so that a letter inside another key or value
  // is not taken for it. A missing key gives -1, which no size in the layout equals.
  auto key = [&image](const std::string& name) {
    // The match refers into image.keys, so that string must stay alive and unchanged until the
    // number is read.
    const std::smatch m = [&] {
      std::smatch found;
      std::regex_search(image.keys, found, std::regex("(?:^|,)" + name + "=(\\d+)"));
      return found;
    }();
    return m.empty() ? -1 : std::stoi(m[1]);
  };
  image.width = key("s");
  image.height = key("v");
  image.cols = key("c");
  image.rows = key("r");
  return image;
}

TEST(PictureImage, KittyImageHoldsThePictureSharpAndExact) {
  const CellSize cell{9, 16};
  const PictureLayout l = terminal::pictureLayout(PictureProtocol::Kitty, cell, 25, 80);
  const console::Screen s = stripes();
  const KittyImage image = decodeKitty(terminal::encodePicture(s, PictureProtocol::Kitty, l, cell));
  // Quiet (no reply can become keys), the cursor left alone, an id to delete by.
  for (const char* k : {"q=2", "C=1", "i=4713", "f=32"}) {
    // With a comma put at both ends each key is compared whole: i=4713 is not found in i=47130.
    EXPECT_NE(("," + image.keys + ",").find(std::string(",") + k + ","), std::string::npos) << k;
  }
  // The size is asserted first because the loops below index the pixels by the layout.
  ASSERT_EQ(image.width, l.width);
  ASSERT_EQ(image.height, l.height);
  EXPECT_EQ(image.cols, l.cols);
  EXPECT_EQ(image.rows, 25);
  ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(l.width * l.height * 4));
  // Wrong pixels are counted, so a bad image gives one failure instead of one for every pixel.
  int wrong = 0;
  for (int y = 0; y < l.height; ++y) {
    for (int x = 0; x < l.width; ++x) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(
          &image.rgba[static_cast<std::size_t>((y * l.width + x) * 4)]);
      // Outside the picture the image must be black, and as opaque as the picture itself.
      std::array<std::uint8_t, 3> want{0, 0, 0};
      const int px = x - l.pictureLeft, py = y - l.pictureTop;
      if (px >= 0 && px < l.pictureWidth && py >= 0 && py < l.pictureHeight) {
        // Nearest neighbour: the picture's pixel under this one's left top corner.
        const int sx = px * 320 / l.pictureWidth, sy = py * 200 / l.pictureHeight;
        // A video byte is a colour number, and each colour takes three entries in the DAC.
        const std::size_t c = s.video[static_cast<std::size_t>(sy * 320 + sx)] * std::size_t{3};
        want = {widen(s.dac[c]), widen(s.dac[c + 1]), widen(s.dac[c + 2])};
      }
      if (p[0] != want[0] || p[1] != want[1] || p[2] != want[2] || p[3] != 0xFF) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A sixel image decoded: its size and its pixels as 8-bit RGB (colour
// registers in percent), -1 where no sixel set the pixel.
struct SixelImage {
  int width = 0, height = 0;
  std::vector<std::array<int, 3>> pixels;
};

// A small sixel interpreter: x and band are the pen's position, colour is the register in use.
// Without raster attributes it returns an image of size 0 by 0, which the test's size check
// rejects.
SixelImage decodeSixel(const std::string& bytes) {
  SixelImage image;
  std::smatch raster;
  // The first two numbers are the aspect ratio of a pixel, here square; the other two are width
  // and height.
  if (!std::regex_search(bytes, raster, std::regex("\"1;1;(\\d+);(\\d+)"))) return image;
  image.width = std::stoi(raster[1]);
  image.height = std::stoi(raster[2]);
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), {-1, -1, -1});
  std::map<int, std::array<int, 3>> registers;
  std::array<int, 3> colour{0, 0, 0};
  int x = 0, band = 0;
  std::size_t i = static_cast<std::size_t>(raster.position() + raster.length());
  // Leaves i on the first character that is no digit. Where there is no digit at all it gives 0
  // and moves nothing.
  auto readNumber = [&bytes, &i] {
    int n = 0;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])))
      n = n * 10 + (bytes[i++] - '0');
    return n;
  };
  while (i < bytes.size() && bytes[i] != '\033') {
    const char c = bytes[i++];
    int repeat = 1;
    char data = c;
    if (c == '#') {
      const int reg = readNumber();
      // A register number alone selects a colour; with four more numbers it defines the colour
      // first.
      if (i < bytes.size() && bytes[i] == ';') {
        // The first number is the colour system and the other three are red, green and blue in
        // percent, so 50 becomes 127. The semicolon before each number is stepped over.
        std::array<int, 4> p{};
        for (int& v : p) {
          ++i;
          v = readNumber();
        }
        registers[reg] = {p[1] * 255 / 100, p[2] * 255 / 100, p[3] * 255 / 100};
      }
      // Defining a register selects it as well. One that was never defined reads as black, since
      // the map creates it with zeros.
      colour = registers[reg];
      continue;
    }
    if (c == '$') {
      // Back to the start of the same band, where the next colour is laid over the ones before.
      x = 0;
      continue;
    }
    if (c == '-') {
      x = 0;
      ++band;
      continue;
    }
    if (c == '!') {
      // A repeat count stands before its character: !12~ means twelve full columns.
      repeat = readNumber();
      data = bytes[i++];
    }
    if (data < '?' || data > '~') continue;
    // The pen moves on even where no bit is set, since empty columns are how a colour skips over
    // the others.
    for (int r = 0; r < repeat; ++r, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        const int y = band * 6 + bit;
        // The lowest bit is the top row: '@' sets only that one, '~' sets all six. Clear bits
        // leave what an earlier colour drew.
        if (((data - '?') >> bit & 1) && x < image.width && y < image.height) {
          image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
        }
      }
    }
  }
  return image;
}

TEST(PictureImage, SixelImageHoldsThePictureSharpAndNearlyExact) {
  const CellSize cell{6, 13};
  const PictureLayout l = terminal::pictureLayout(PictureProtocol::Sixel, cell, 25, 80);
  const console::Screen s = stripes();
  const std::string bytes = terminal::encodePicture(s, PictureProtocol::Sixel, l, cell);
  // The whole image is one device control string, from ESC P to ESC and a backslash.
  ASSERT_EQ(bytes.rfind("\033P", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\033\\");
  const SixelImage image = decodeSixel(bytes);
  ASSERT_EQ(image.width, l.width);
  ASSERT_EQ(image.height, l.height);
  // Registers hold whole percent, and libchafa picks them: each pixel within
  // a few steps of its colour, none the blend of two neighbours.
  int wrong = 0, worst = 0;
  // Only the picture is compared; unlike in the kitty test, the margins are not looked at.
  for (int y = 0; y < l.pictureHeight; ++y) {
    for (int x = 0; x < l.pictureWidth; ++x) {
      const int sx = x * 320 / l.pictureWidth, sy = y * 200 / l.pictureHeight;
      const std::size_t c = s.video[static_cast<std::size_t>(sy * 320 + sx)] * std::size_t{3};
      const std::array<int, 3> want{widen(s.dac[c]), widen(s.dac[c + 1]), widen(s.dac[c + 2])};
      const auto& got =
          image.pixels[static_cast<std::size_t>((y + l.pictureTop) * l.width + x + l.pictureLeft)];
      int off = 0;
      for (int k = 0; k < 3; ++k)
        off = std::max(
            off, std::abs(got[static_cast<std::size_t>(k)] - want[static_cast<std::size_t>(k)]));
      worst = std::max(worst, off);
      // One percent is about 2.5 steps of 255, so 6 allows a little over two percent. A pixel no
      // sixel set is more than 100 off.
      if (off > 6) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "worst " << worst;
}

TEST(PictureImage, OnlyTheKittyImageNeedsDeleting) {
  EXPECT_EQ(terminal::pictureRemoval(PictureProtocol::Kitty), "\033_Ga=d,d=I,i=4713,q=2\033\\");
  EXPECT_EQ(terminal::pictureRemoval(PictureProtocol::Sixel), "");
  EXPECT_EQ(terminal::pictureRemoval(PictureProtocol::Blocks), "");
}

}  // namespace
