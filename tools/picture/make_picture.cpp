// Writes the game's picture files, tuho.pal and tuho.kuv, into the directory
// given as the only argument.
#include <cstdio>
#include <string>

#include "tools/picture/picture_files.h"
#include "tools/picture/scene.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const picture::Picture scene = picture::drawBurningStand();
  const std::string base = std::string(argv[1]) + "/tuho";
  if (!picture::writePictureFiles(base, scene.palette, scene.canvas)) {
    std::fprintf(stderr, "%s: cannot write %s.pal and %s.kuv\n", argv[0], base.c_str(),
                 base.c_str());
    return 1;
  }
  return 0;
}
