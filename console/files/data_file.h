// A data file opened for reading. The ways opening or reading can fail
// become the machine's run-time errors, so the screens never check them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace console {

// Called now and then during a long read, so that a Break still ends the
// program; it may throw.
using WhileBusy = std::function<void()>;

class DataFile {
 public:
  // How many bytes are read between two calls of `whileBusy`.
  static constexpr std::size_t kBusyCheckBytes = 64 * 1024;

  // A missing file is "File not found", no free handle "Too many files", a
  // refused one "Path/File access error". Opening never blocks: anything but
  // a regular file (a directory, a named pipe, a device) is refused.
  explicit DataFile(const std::string& path, WhileBusy whileBusy = {});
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
  void countBytes(std::size_t n);

  std::FILE* file_;
  WhileBusy whileBusy_;
  std::size_t sinceBusyCheck_ = 0;
};

}  // namespace console
