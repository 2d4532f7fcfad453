// Writes the game's animations, nakki.anm and ajo.anm, into the directory
// given as the only argument: in Finnish, and in each other language as
// nakki.<code>.anm and ajo.<code>.anm, which the player plays in that
// language.
#include <fstream>
#include <iostream>
#include <string>

#include "language/language.h"
#include "tools/play/maker/scenes.h"
#include "tools/play/play_program.h"

namespace {

bool write(const std::string& dir, const std::string& name, const std::string& text) {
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
  for (const std::string_view code : language::codes()) {
    language::select(code);
    if (!write(dir, play::fileInLanguage("nakki.anm", code), maker::nakkiAnimation()) ||
        !write(dir, play::fileInLanguage("ajo.anm", code), maker::ajoAnimation())) {
      return 1;
    }
  }
  return 0;
}
