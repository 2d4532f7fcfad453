/*
 * Gives tests temporary directories, small scripts, whole-file reads and changes to the
 * environment. TempDir and ScopedEnv undo their work in their destructors, so a test that leaves
 * early cleans up too.
 */
#include "tests/support/test_files.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace grilli::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  std::string name = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's inside name itself, so the path is taken from it afterwards.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + name);
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code is used because an exception must not leave a destructor.
  fs::remove_all(path_, ignored);
}

void copyPictureFiles(const fs::path& gameDir, const fs::path& dir) {
  for (const char* file : {"tuho.pal", "tuho.kuv"}) {
    fs::copy_file(gameDir / file, dir / file, fs::copy_options::overwrite_existing);
  }
}

void writeScript(const fs::path& file, const std::string& body) {
  // The stream is a temporary, closed at the end of this statement, so the script is complete
  // before it can be run.
  std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string shellQuote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is copied, since setenv may invalidate the pointer; an unset variable leaves
  // old_ empty and is unset again at the end.
  if (const char* old = std::getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::ScopedEnv(const char* name) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_, old_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

}  // namespace grilli::test
