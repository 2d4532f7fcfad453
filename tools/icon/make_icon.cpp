// Writes the game's icon as an icon theme tree into the directory given as
// the only argument: hicolor/NxN/apps/ossin-grillikoju.png for each size and
// hicolor/scalable/apps/ossin-grillikoju.svg; and, for the web page's
// manifest, web/icon-192.png and web/icon-512.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/render/png_file.h"
#include "tools/icon/stand_icon.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kWebSizes[] = {192, 512};
constexpr const char* kName = "ossin-grillikoju";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path theme = fs::path(argv[1]) / "hicolor";
  // The art is rendered once and each bitmap is scaled straight from it, so no size inherits the
  // blur of another; the SVG is traced from the same art.
  const render::Frame art = icon::standArt();
  // Taking an error code keeps create_directories from throwing. A directory that could not be
  // made shows up as the failed write of the file in it.
  std::error_code ec;
  for (int size : kSizes) {
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const fs::path dir = theme / sizeName / "apps";
    fs::create_directories(dir, ec);
    const fs::path file = dir / (std::string(kName) + ".png");
    if (!render::writePngWithAlpha(file, icon::fitToSquare(art, size))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
      // Stopping here leaves the sizes already written in place.
      return 1;
    }
  }
  const fs::path web = fs::path(argv[1]) / "web";
  fs::create_directories(web, ec);
  for (int size : kWebSizes) {
    const fs::path file = web / ("icon-" + std::to_string(size) + ".png");
    if (!render::writePngWithAlpha(file, icon::fitToSquare(art, size))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
      return 1;
    }
  }
  const fs::path svgDir = theme / "scalable" / "apps";
  fs::create_directories(svgDir, ec);
  const fs::path svgFile = svgDir / (std::string(kName) + ".svg");
  std::ofstream svg(svgFile, std::ios::binary);
  svg << icon::artSvg(art);
  // The flush pushes the buffered text out, so a failed open, a failed insertion or a full disk
  // turns up here, before the exit status is settled.
  if (!svg.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], svgFile.c_str());
    return 1;
  }
  return 0;
}
