// Fuzz input written to a file of this process's own, since the picture
// files are read from disk. The file goes when the input is done with, so
// a fuzzer stopped at its time leaves nothing behind in /tmp.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class FuzzFile {
 public:
  // The file is base(tag) with `extension` after it.
  FuzzFile(const char* tag, const std::uint8_t* data, std::size_t size, const char* extension = "")
      : path_(base(tag) + extension) {
    if (std::FILE* f = std::fopen(path_.c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
  }
  ~FuzzFile() { std::remove(path_.c_str()); }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  static std::string base(const char* tag) {
    return "/tmp/grilli-fuzz-" + std::string(tag) + "-" + std::to_string(getpid());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
