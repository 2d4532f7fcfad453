// Writes the game's animations, nakki.anm and ajo.anm, into the directory
// given as the only argument.
#include <fstream>
#include <iostream>
#include <string>

#include "tools/play/maker/scenes.h"

namespace {

bool write(const std::string& dir, const char* name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) {
    std::cerr << "make_animations: " << path << ": cannot write\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_animations DIRECTORY\n";
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = write(dir, "nakki.anm", maker::nakkiAnimation()) &&
                  write(dir, "ajo.anm", maker::ajoAnimation());
  return ok ? 0 : 1;
}
