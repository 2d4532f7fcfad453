// Fuzz input written to a file of this process's own, since the picture
// files are read from disk.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline std::string fuzzFile(const char* tag, const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/grilli-fuzz-" + std::string(tag) + "-" + std::to_string(getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}
