// A data file opened for reading. The ways opening or reading can fail
// become the machine's run-time errors, so the screens never check them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace console {

class DataFile {
 public:
  // A missing file is "File not found", a refused one (or a directory)
  // "Path/File access error", no free handle "Too many files".
  explicit DataFile(const std::string& path);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // The next byte, or -1 at the end of the file; a failing read is
  // "Device I/O error".
  int get();
  // The next byte without taking it.
  int peek();
  // Up to `count` bytes; returns how many there were before the end.
  std::size_t read(std::uint8_t* out, std::size_t count);

 private:
  std::FILE* file_;
};

}  // namespace console
