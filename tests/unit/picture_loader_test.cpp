/*
 * Feeds content::PictureLoader real files and checks the palette in the DAC, the pixels in video
 * memory and the run-time error it raises. The fixture works in a temporary directory, writes a
 * palette text and a picture file there and loads them by base name; the loader does its work in
 * its constructor. Helpers build a valid pair, and the tests vary one side of it: layout, number
 * range, placement or damage. The last test goes through runScripted instead, to see the error
 * reach the text screen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "content/picture.h"
#include "tests/support/run_scripted.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"
#include "tests/support/test_files.h"

namespace grilli::test {
namespace {

namespace fs = std::filesystem;
using console::Console;
using console::RuntimeErrorCode;

// 768 numbers, one per line with CR LF.
std::string onePerLine(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + "\r\n";
  return text;
}

// Colour k is (k % 64, (k + 1) % 64, (k + 2) % 64): every entry differs from
// its neighbours, so a number read into the wrong entry shows.
std::vector<int> distinctValues() {
  std::vector<int> v;
  // i / 3 is the colour and i % 3 its component: entry 4 is the second component of colour 1, so
  // it holds 2.
  for (int i = 0; i < 768; ++i) v.push_back((i / 3 + i % 3) % 64);
  return v;
}

// Seven bytes: the marker, then three 16-bit words, low byte first, so segment 0xA000 is written
// as 00 A0.
std::string header(int marker, int segment, int offset, int length) {
  std::string h(1, static_cast<char>(marker));
  for (int w : {segment, offset, length}) {
    h += static_cast<char>(w & 0xFF);
    h += static_cast<char>((w >> 8) & 0xFF);
  }
  return h;
}

// A full screen of pixels whose value is their position modulo 251.
std::string fullScreenPixels() {
  std::string px(64000, '\0');
  // 251 does not divide the row length of 320, so neighbouring rows differ: the second row starts
  // with 320 - 251 = 69. Pixels shifted by a row would show.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<char>(i % 251);
  return px;
}

// The length 0xFA00 is 64000, which is 320 x 200 pixels of one byte.
std::string fullScreenImage() { return header(0xFD, 0xA000, 0, 0xFA00) + fullScreenPixels(); }

// The loader looks files up by base name; each test writes its pair into a
// directory of its own and works from there, as the game does from its own.
struct PictureLoaderTest : ::testing::Test {
  // Members are built in the order of declaration: dir needs temp, and con needs platform, so
  // neither pair may be swapped.
  TempDir temp{"grilli-picture"};
  const fs::path dir = temp.path();
  fs::path previous;
  ScriptedPlatform platform;
  Console con{platform, {"TEST"}};

  void SetUp() override {
    // Saved before the change of directory, since TearDown has to go back to it.
    previous = fs::current_path();
    fs::current_path(dir);
    con.setScreenMode(console::ScreenMode::Graphics320x200);
  }
  // Runs before the members are destroyed, so the process has left the temporary directory by the
  // time temp goes away.
  void TearDown() override { fs::current_path(previous); }

  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the CR LF pairs and pixel bytes as given. The unnamed stream closes at the
    // end of the statement, so the data is written out before a load reads it.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  void writePicture(const std::string& palette, const std::string& image) {
    write("tuho.pal", palette);
    write("tuho.kuv", image);
  }

  // The loader's run-time error, if it raised one.
  std::optional<RuntimeErrorCode> load() {
    try {
      // Constructing the object is the whole load; the temporary is dropped at once, and what it
      // did stays in con.
      content::PictureLoader(con, "tuho");
    } catch (const console::RuntimeError& e) {
      return e.code;
    }
    return std::nullopt;
  }

  // Copies the entries into ints, so that they compare directly with the number lists the palettes
  // are written from.
  std::vector<int> dac() const { return {con.screen().dac.begin(), con.screen().dac.end()}; }
  bool dacAllBlack() const {
    for (auto c : con.screen().dac) {
      if (c != 0) return false;
    }
    return true;
  }
};

TEST_F(PictureLoaderTest, FullScreenPictureAppearsWithItsPaletteWithoutBeingShownMidway) {
  writePicture(onePerLine(distinctValues()), fullScreenImage());
  // Taken after the files are written and just before the load, so a difference later can come
  // only from the loader.
  const std::size_t presentsBefore = platform.presents;
  EXPECT_EQ(load(), std::nullopt);
  EXPECT_EQ(dac(), distinctValues());
  const std::string pixels = fullScreenPixels();
  // Both sides are compared as unsigned bytes. Where char is signed, pixel value 200 would
  // otherwise read as -56 and not match.
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), con.screen().video.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  // Nothing reaches the display until the caller next waits: the picture
  // comes into view in one step, in its own colours.
  EXPECT_EQ(platform.presents, presentsBefore);
  EXPECT_EQ(con.screen().mode, console::ScreenMode::Graphics320x200);
}

TEST_F(PictureLoaderTest, PaletteFieldsReadAlikeHoweverTheyAreLaidOut) {
  const std::vector<int> values = distinctValues();
  // The separator function gets the index of the number it follows, so a layout can break lines at
  // intervals or leave out the last separator, at index 767.
  auto joined = [&](auto separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
      text += std::to_string(values[i]) + separator(i);
    return text;
  };
  struct Layout {
    const char* name;
    std::string text;
  };
  const Layout layouts[] = {
      {"commas, eight to a line",
       joined([](std::size_t i) { return i % 8 == 7 ? std::string("\r\n") : std::string(","); })},
      {"blanks around commas and line ends", joined([](std::size_t i) {
         return i % 5 == 4 ? std::string("  \r\n   ") : std::string(" , ");
       })},
      {"blanks only", joined([](std::size_t) { return std::string("   "); })},
      {"lone line feeds and empty lines",
       joined([](std::size_t i) { return i % 2 ? std::string("\n") : std::string("\r\n\r\n"); })},
      {"tabs and a last number at the very end of the file",
       joined([](std::size_t i) { return i == 767 ? std::string() : std::string("\t"); })},
      {"signs and leading zeros",
       [&] {
         // Odd values get a plus sign and even ones three zeros, so 5 is written +5 and 4 is
         // written 0004.
         std::string text;
         for (int v : values) text += (v % 2 ? "+" : "000") + std::to_string(v) + "\r\n";
         return text;
       }()},
      {"text after the 768th number is never read",
       onePerLine(values) + "this is no number, 1.5, &H3F\r\n" + std::string(1000, 'x')},
  };
  for (const Layout& layout : layouts) {
    writePicture(layout.text, fullScreenImage());
    EXPECT_EQ(load(), std::nullopt) << layout.name;
    EXPECT_EQ(dac(), values) << layout.name;
  }
}

TEST_F(PictureLoaderTest, OnlyTheLowSixBitsOfTheLowByteReachTheDac) {
  std::vector<int> values(768, 0);
  // Pairs of the number in the file and the DAC entry it must give. Numbers are 16-bit two's
  // complement and the low six bits remain: 321 is 5 x 64 + 1 and gives 1, and -1 has all bits set
  // and gives 63.
  const std::pair<int, int> cases[] = {
      {63, 63}, {64, 0},  {65, 1},  {127, 63},   {255, 63},   {256, 0},
      {321, 1}, {-1, 63}, {-64, 0}, {32767, 63}, {-32768, 0}, {0, 0},
  };
  // The entries after the cases stay 0; they are needed because a palette with fewer than 768
  // numbers is refused.
  for (std::size_t i = 0; i < std::size(cases); ++i) values[i] = cases[i].first;
  writePicture(onePerLine(values), fullScreenImage());
  ASSERT_EQ(load(), std::nullopt);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(con.screen().dac[i], cases[i].second) << "palette value " << cases[i].first;
  }
}

TEST_F(PictureLoaderTest, PictureGoesWhereItsHeaderSaysAndItsMarkerIsIgnored) {
  const std::string row(320, static_cast<char>(7));
  struct Placement {
    int marker, segment, offset;
    std::size_t firstPixel;
  };
  // The first pixel is segment x 16 + offset, less the screen's start at 0xA0000. Segment 0xA014
  // lies 0x14 x 16 = 320 bytes in. Segment 0x9FFF starts 16 bytes below the screen, so the 0x10 in
  // the offset brings it back to the start, and 640 remains.
  const Placement placements[] = {
      {0xFD, 0xA000, 320, 320},         // row 2
      {0x00, 0xA014, 0, 320},           // the same place through the segment
      {0xFF, 0x9FFF, 0x10 + 640, 640},  // the segment below, with the offset making up for it
      {0x42, 0xA000, 64000 - 320, 64000 - 320},  // the last row
  };
  for (const Placement& p : placements) {
    con.setScreenMode(console::ScreenMode::Text);
    con.setScreenMode(console::ScreenMode::Graphics320x200);  // a clean screen
    writePicture(onePerLine(distinctValues()), header(p.marker, p.segment, p.offset, 320) + row +
                                                   "bytes after the data are not read");
    ASSERT_EQ(load(), std::nullopt) << p.segment << ":" << p.offset;
    const auto& video = con.screen().video;
    for (std::size_t i = 0; i < video.size(); ++i) {
      const bool inRow = i >= p.firstPixel && i < p.firstPixel + 320;
      // The picture's pixels are 7 and a cleared screen is 0, so this catches pixels that are
      // missing as well as pixels written outside the row.
      if (video[i] != (inRow ? 7 : 0)) {
        ADD_FAILURE() << "pixel " << i << " for " << p.segment << ":" << p.offset;
        // One wrong pixel tells enough; a misplaced picture would otherwise report hundreds.
        break;
      }
    }
  }
}

TEST_F(PictureLoaderTest, MalformedFilesStopWithTheirRunTimeErrorOnABlackScreen) {
  const std::string goodPalette = onePerLine(distinctValues());
  std::vector<int> few = distinctValues();
  few.pop_back();
  // The field stands between commas ahead of a complete palette, so there are always enough
  // numbers and the error must come from the field. An empty field gives "1,2,,3".
  auto paletteWithField = [&](const std::string& field) {
    return "1,2," + field + ",3\r\n" + goodPalette;
  };
  struct Case {
    const char* name;
    std::optional<std::string> palette;  // empty: no such file
    std::optional<std::string> image;
    RuntimeErrorCode code;
  };
  using enum RuntimeErrorCode;
  // Several cases sit one step past a limit. The field of 256 characters has the value 1 and fails
  // on length alone. The data of 63999 bytes is one short. 0x9FFF:0x0F is the byte just before the
  // screen, and offset 1 with 64000 bytes ends one byte after it.
  const Case cases[] = {
      {"no palette file", std::nullopt, fullScreenImage(), FileNotFound},
      {"no picture file", goodPalette, std::nullopt, FileNotFound},
      {"767 numbers", onePerLine(few), fullScreenImage(), InputPastEnd},
      {"767 numbers and blank lines", onePerLine(few) + "  \r\n\r\n  ", fullScreenImage(),
       InputPastEnd},
      {"empty palette file", "", fullScreenImage(), InputPastEnd},
      {"letters after a number", paletteWithField("12a"), fullScreenImage(), BadFileFormat},
      {"a fraction", paletteWithField("1.5"), fullScreenImage(), BadFileFormat},
      {"an exponent", paletteWithField("1E1"), fullScreenImage(), BadFileFormat},
      {"an empty field between commas", paletteWithField(""), fullScreenImage(), BadFileFormat},
      {"a lone sign", paletteWithField("-"), fullScreenImage(), BadFileFormat},
      {"above 16 bits", paletteWithField("32768"), fullScreenImage(), BadFileFormat},
      {"below 16 bits", paletteWithField("-32769"), fullScreenImage(), BadFileFormat},
      {"far beyond any integer", paletteWithField(std::string(40, '9')), fullScreenImage(),
       BadFileFormat},
      {"a field of 256 characters", paletteWithField(std::string(255, '0') + "1"),
       fullScreenImage(), BadFileFormat},
      {"a header cut short", goodPalette, header(0xFD, 0xA000, 0, 0xFA00).substr(0, 5),
       BadFileFormat},
      {"an empty picture file", goodPalette, "", BadFileFormat},
      {"data shorter than the header's length", goodPalette,
       header(0xFD, 0xA000, 0, 0xFA00) + std::string(63999, '\x05'), BadFileFormat},
      {"the text screen's segment", goodPalette, header(0xFD, 0xB800, 0, 16) + std::string(16, 'x'),
       BadFileFormat},
      {"just below the screen", goodPalette, header(0xFD, 0x9FFF, 0x0F, 1) + "x", BadFileFormat},
      {"one byte past the end", goodPalette, header(0xFD, 0xA000, 1, 0xFA00) + fullScreenPixels(),
       BadFileFormat},
      {"past the end within the segment", goodPalette,
       header(0xFD, 0xA000, 0xFFF0, 0x20) + std::string(0x20, 'x'), BadFileFormat},
  };
  for (const Case& c : cases) {
    // Both files go first, because a case without a palette or picture would otherwise find the
    // one left by the case before.
    fs::remove(dir / "tuho.pal");
    fs::remove(dir / "tuho.kuv");
    if (c.palette) write("tuho.pal", *c.palette);
    if (c.image) write("tuho.kuv", *c.image);
    con.setScreenMode(console::ScreenMode::Text);
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    // A mark set after the screen was cleared: both a write of picture data and another clearing
    // would change it.
    con.videoMemory()[100] = 9;
    EXPECT_EQ(load(), c.code) << c.name;
    // The palette went black first; nothing was written into video memory.
    EXPECT_TRUE(dacAllBlack()) << c.name;
    EXPECT_EQ(con.screen().video[100], 9) << c.name;
    // Catches a short write at the start of the screen, which would not reach the mark at 100.
    EXPECT_EQ(con.screen().video[0], 0) << c.name;
  }
}

TEST_F(PictureLoaderTest, FieldsAtTheLimitsAreAccepted) {
  // 254 zeros and the 5 make 255 characters, one fewer than the length that is refused. The next
  // two numbers are the ends of the 16-bit range.
  std::string text = std::string(254, '0') + "5\r\n-32768,32767\r\n";
  std::vector<int> rest = distinctValues();
  // Three numbers are in the text already, and 765 more make 768.
  rest.resize(765);
  text += onePerLine(rest);
  writePicture(text, fullScreenImage());
  ASSERT_EQ(load(), std::nullopt);
  EXPECT_EQ(con.screen().dac[0], 5);
  EXPECT_EQ(con.screen().dac[1], 0);
  EXPECT_EQ(con.screen().dac[2], 63);
}

TEST_F(PictureLoaderTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
  // A named pipe would block the open until a writer came.
  const std::pair<const char*, std::function<void(const fs::path&)>> makers[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const auto& [name, make] : makers) {
    // The pass before left a directory or a pipe under this name, and making the next one needs
    // the name free.
    fs::remove_all(dir / "tuho.pal");
    make(dir / "tuho.pal");
    write("tuho.kuv", fullScreenImage());
    EXPECT_EQ(load(), RuntimeErrorCode::PathFileAccess) << name;
    EXPECT_TRUE(dacAllBlack()) << name;
  }
}

TEST_F(PictureLoaderTest, ABreakStopsALongRead) {
  // Megabytes of blanks before the numbers: the read looks at the keyboard
  // as it goes, so the Break typed meanwhile ends it.
  writePicture(std::string(4 * 1024 * 1024, ' ') + onePerLine(distinctValues()), fullScreenImage());
  platform.breakAfter(0);
  // Builds the loader directly, because load() is there to turn a RuntimeError into its code, and
  // a Break arrives as BreakRequested.
  EXPECT_THROW(content::PictureLoader(con, "tuho"), console::BreakRequested);
  EXPECT_TRUE(dacAllBlack());
  // Pixel 1 of the picture is 1 while pixel 0 is 0, so index 1 shows whether any copying began.
  EXPECT_EQ(con.screen().video[1], 0);
}

TEST(PictureLoaderReport, AMissingPictureIsReportedOnTheTextScreen) {
  ScriptedPlatform p;
  p.key("x", 2.0);
  // The error has to leave the program for the report to appear, so nothing catches it here,
  // unlike in load().
  const auto run = runScripted(p, [](Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    content::PictureLoader(con, "/nonexistent-directory/tuho");
  });
  EXPECT_EQ(run.status, 1);
  // The program failed in graphics mode, so the report depends on the switch back to text.
  EXPECT_EQ(p.screen().mode, console::ScreenMode::Text);
  EXPECT_EQ(rowText(p.screen(), 2), "File not found in module TEST");
}

}  // namespace
}  // namespace grilli::test
