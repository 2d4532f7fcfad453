// The terminal at its best, seen in the pixels of a real xterm: the PC's
// exact colours where the terminal takes 24-bit colour, and the picture as
// a sixel image in xterm's VT340 mode, gone again after the key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "tests/e2e/required_tools.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/xterm_session.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using e2e::Image;
using e2e::XtermSession;
using Rgb = std::array<int, 3>;

constexpr int kCellWidth = XtermSession::kCellWidth;
constexpr int kCellHeight = XtermSession::kCellHeight;

// The VGA's 16 text colours.
const std::array<Rgb, 16> kVga = {{{0x00, 0x00, 0x00},
                                   {0x00, 0x00, 0xAA},
                                   {0x00, 0xAA, 0x00},
                                   {0x00, 0xAA, 0xAA},
                                   {0xAA, 0x00, 0x00},
                                   {0xAA, 0x00, 0xAA},
                                   {0xAA, 0x55, 0x00},
                                   {0xAA, 0xAA, 0xAA},
                                   {0x55, 0x55, 0x55},
                                   {0x55, 0x55, 0xFF},
                                   {0x55, 0xFF, 0x55},
                                   {0x55, 0xFF, 0xFF},
                                   {0xFF, 0x55, 0x55},
                                   {0xFF, 0x55, 0xFF},
                                   {0xFF, 0xFF, 0x55},
                                   {0xFF, 0xFF, 0xFF}}};

std::string hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c[0], c[1], c[2]);
  return text;
}

// The colour most of the cells' pixels have: cells `col` to `col + cols - 1`
// of terminal row `row`, 0-based.
Rgb dominant(const Image& image, int row, int col, int cols) {
  std::map<Rgb, int> count;
  for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
    for (int x = col * kCellWidth; x < (col + cols) * kCellWidth; ++x) ++count[image.at(x, y)];
  }
  return std::max_element(count.begin(), count.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Pixels of the whole 80x25 area whose colour is none of the VGA's 16.
int pixelsOutsideVga(const Image& image) {
  const std::set<Rgb> vga(kVga.begin(), kVga.end());
  int n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) n += vga.count(image.at(x, y)) == 0 ? 1 : 0;
  }
  return n;
}

// The picture demo's colour rows: colour c as blocks in row 1 + c, columns 2 to 11.
bool colourRowsShown(const Image& image) {
  return dominant(image, 16, 2, 10) == kVga[15] && dominant(image, 2, 2, 10) == kVga[1];
}

// The picture files as the build wrote them: the palette's 8-bit colours
// and the pixels.
struct Picture {
  std::array<Rgb, 256> colours{};
  std::vector<std::uint8_t> pixels;
};

Picture readPicture(const fs::path& dir) {
  Picture p;
  std::ifstream pal(dir / "tuho.pal");
  std::string text((std::istreambuf_iterator<char>(pal)), std::istreambuf_iterator<char>());
  for (char& c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') c = ' ';
  }
  std::istringstream numbers(text);
  for (int i = 0; i < 768; ++i) {
    int v = 0;
    numbers >> v;
    const int six = v & 63;
    p.colours[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)] =
        (six << 2) | (six >> 4);
  }
  std::ifstream kuv(dir / "tuho.kuv", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(kuv)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 7 + 64000) p.pixels.assign(bytes.begin() + 7, bytes.begin() + 7 + 64000);
  return p;
}

class XtermTerminal : public testing::Test {
 protected:
  XtermTerminal() {
    fs::copy_file(GRILLI_PICTURE_DEMO, dir_ / "kuva");
    grilli::test::copyPictureFiles(GRILLI_GAME_DIR, dir_);
  }
  // The terminal closes before its directory goes.
  ~XtermTerminal() override { session_.reset(); }
  void SetUp() override {
    const std::string missing = e2e::missingTools(e2e::kXtermTools);
    ASSERT_TRUE(missing.empty()) << missing;
  }
  void start(const std::string& program, const XtermSession::Options& options) {
    session_ = std::make_unique<XtermSession>(e2e::shellQuote(program), options);
    ASSERT_TRUE(session_->started()) << session_->failure();
  }

  grilli::test::TempDir scratch_{"grilli-xterm"};
  const fs::path dir_ = scratch_.path();
  std::unique_ptr<XtermSession> session_;
};

constexpr const char* kTrueColourEnv = "LC_ALL=C.UTF-8 TERM=xterm-256color COLORTERM=truecolor";

TEST_F(XtermTerminal, TrueColourShowsEachOfTheSixteenAsTheVgaValue) {
  start((dir_ / "kuva").string(), {{}, kTrueColourEnv});
  const std::optional<Image> shown = session_->waitFor(colourRowsShown);
  ASSERT_TRUE(shown) << "the colour rows did not appear";
  const Image& image = *shown;
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(hex(dominant(image, 1 + c, 2, 10)), hex(kVga[static_cast<std::size_t>(c)]))
        << "colour " << c;
  }
  EXPECT_EQ(hex(dominant(image, 10, 40, 30)), "000000");  // the background
  EXPECT_EQ(pixelsOutsideVga(image), 0);
}

TEST_F(XtermTerminal, FirstStatusScreenIsDrawnInTheVgaColours) {
  start((fs::path(GRILLI_GAME_DIR) / "helppo.PEL").string(), {{}, kTrueColourEnv});
  // The banner's light red and the menu's grey, as the VGA has them.
  auto coloursShown = [](const Image& image) {
    std::set<Rgb> seen;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) seen.insert(image.at(x, y));
    }
    return seen.count(kVga[7]) == 1 && seen.count(kVga[12]) == 1;
  };
  const std::optional<Image> shown = session_->waitFor(coloursShown);
  ASSERT_TRUE(shown) << "the status screen did not appear";
  // And not one pixel in a colour the VGA does not have.
  EXPECT_EQ(pixelsOutsideVga(*shown), 0);
}

TEST_F(XtermTerminal, SixelPictureInItsOwnColoursAt4To3AndNoPixelsLeftAfterTheKey) {
  start((dir_ / "kuva").string(), {{"-ti", "vt340"}, kTrueColourEnv});
  ASSERT_TRUE(session_->waitFor(colourRowsShown)) << "the colour rows did not appear";
  session_->key("space");

  // 80x25 cells of 10x20: 800x500 pixels. A sixel image leaves the last row
  // of the terminal clear (the cursor goes below it) and is whole six-pixel
  // bands high: 480 pixels, and the largest 4:3 picture in that is 640x480,
  // centred across.
  constexpr int kHeight = 480, kWidth = kHeight * 4 / 3, kLeft = (800 - kWidth) / 2;
  const Picture picture = readPicture(dir_);
  ASSERT_EQ(picture.pixels.size(), 64000u);
  auto expected = [&](int x, int y) {
    const int sx = (x - kLeft) * 320 / kWidth, sy = y * 200 / kHeight;
    return picture.colours[picture.pixels[static_cast<std::size_t>(sy * 320 + sx)]];
  };
  // Sixel colour registers hold whole percent: a step or two off. And
  // libchafa picks the 256 registers from a sample of the image, by median
  // cut: a colour of a few stars may come out as its neighbour.
  auto close = [](const Rgb& a, const Rgb& b) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (std::abs(a[k] - b[k]) > 6) return false;
    }
    return true;
  };
  int wrong = 0;
  auto pictureShown = [&](const Image& image) {
    wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = kLeft; x < kLeft + kWidth; ++x)
        wrong += close(image.at(x, y), expected(x, y)) ? 0 : 1;
    }
    return wrong < kWidth * kHeight / 10;
  };
  const std::optional<Image> drawn = session_->waitFor(pictureShown);
  ASSERT_TRUE(drawn) << wrong << " of " << kWidth * kHeight << " pixels are not the picture's";
  const Image& image = *drawn;
  // Every colour that covers at least 1% of the picture shows as itself.
  std::map<int, std::map<Rgb, int>> shownAs;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      const int sx = (x - kLeft) * 320 / kWidth, sy = y * 200 / kHeight;
      ++shownAs[picture.pixels[static_cast<std::size_t>(sy * 320 + sx)]][image.at(x, y)];
    }
  }
  int large = 0;
  for (const auto& [colour, shown] : shownAs) {
    int total = 0;
    for (const auto& [rgb, n] : shown) total += n;
    if (total < kWidth * kHeight / 100) continue;
    ++large;
    const Rgb most = std::max_element(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
                       return a.second < b.second;
                     })->first;
    EXPECT_TRUE(close(most, picture.colours[static_cast<std::size_t>(colour)]))
        << "colour " << colour << " " << hex(picture.colours[static_cast<std::size_t>(colour)])
        << " shows as " << hex(most);
  }
  EXPECT_GT(large, 10);
  // Black on either side of the picture.
  for (int y = 0; y < 500; y += 7) {
    EXPECT_EQ(hex(image.at(kLeft - 3, y)), "000000") << y;
    EXPECT_EQ(hex(image.at(kLeft + kWidth + 2, y)), "000000") << y;
  }

  session_->key("space");
  int left = 0;
  EXPECT_TRUE(session_->waitFor([&](const Image& after) {
    left = pixelsOutsideVga(after);
    return colourRowsShown(after) && left == 0;
  })) << left
      << " pixels of the picture are left over the text";
}

TEST_F(XtermTerminal, ANewWindowSizeMovesThePictureAndLeavesNoPixelsBehind) {
  start((dir_ / "kuva").string(), {{"-ti", "vt340"}, kTrueColourEnv});
  ASSERT_TRUE(session_->waitFor(colourRowsShown)) << "the colour rows did not appear";
  session_->key("space");
  // At 80x25 the picture covers the columns from pixel 80 to 720.
  auto pictureAt = [](int left) {
    return [left](const Image& image) {
      int lit = 0;
      for (int y = 100; y < 400; y += 10) lit += image.at(left + 20, y) != Rgb{0, 0, 0} ? 1 : 0;
      return lit > 20;
    };
  };
  ASSERT_TRUE(session_->waitFor(pictureAt(80))) << "no picture";
  // 100x30: the 80x25 screen stands 10 columns and 2 rows in, the picture
  // (now the 25 rows' 498 pixels high, 664 wide) from pixel 168 on.
  session_->resize(100, 30);
  int stale = 0;
  EXPECT_TRUE(session_->waitFor(
      [&](const Image& image) {
        if (!pictureAt(168)(image)) return false;
        stale = 0;
        for (int y = 0; y < image.height; ++y) {
          for (int x = 0; x < 160; ++x) stale += image.at(x, y) != Rgb{0, 0, 0} ? 1 : 0;
        }
        return stale == 0;
      },
      XtermSession::kWaitSeconds, 100, 30))
      << stale << " pixels left of the picture where the old one stood";
  session_->key("space");
}

}  // namespace
