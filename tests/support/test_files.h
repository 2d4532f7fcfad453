// Files for tests: a directory of a test's own, scripts to run, and whole
// files read back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace grilli::test {

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "grilli");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The game's picture files (tuho.pal, tuho.kuv) from `gameDir` into `dir`,
// for a picture program that runs from there.
void copyPictureFiles(const std::filesystem::path& gameDir, const std::filesystem::path& dir);

// An executable sh script: "#!/bin/sh", then `body`.
void writeScript(const std::filesystem::path& file, const std::string& body);

// A whole file, or the empty text when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Quotes a word for sh.
std::string shellQuote(const std::string& word);

// Sets an environment variable (or, without a value, unsets it) for the life
// of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  explicit ScopedEnv(const char* name);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace grilli::test
