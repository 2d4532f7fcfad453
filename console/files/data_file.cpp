/*
 * Builds a byte reader on POSIX and stdio calls and throws their failures as RuntimeError. The
 * constructor takes a FILE that has passed the descriptor checks and owns it until the destructor
 * closes it. Bytes taken by get and by full blocks in read go through countBytes, which runs the
 * busy callback; peek counts nothing, since its byte is pushed back.
 */
#include "console/files/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/program_end.h"

namespace console {

namespace {

RuntimeErrorCode openFailureCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return RuntimeErrorCode::FileNotFound;
    case EMFILE:
    case ENFILE: return RuntimeErrorCode::TooManyFiles;
    default: return RuntimeErrorCode::PathFileAccess;
  }
}

// Opens without blocking (a named pipe would wait for a writer) and keeps
// only regular files; the descriptor then blocks again for plain reads.
std::FILE* openRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw RuntimeError{openFailureCode(errno)};
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  // The tests look at the open descriptor, not the path, so the file that was checked is the one
  // that gets read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw RuntimeError{RuntimeErrorCode::PathFileAccess};
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    // close may overwrite errno, so the reason is saved first.
    const int error = errno;
    ::close(fd);
    throw RuntimeError{openFailureCode(error)};
  }
  return file;
}

}  // namespace

DataFile::DataFile(const std::string& path, WhileBusy whileBusy)
    : file_(openRegularFile(path)), whileBusy_(std::move(whileBusy)) {}

DataFile::~DataFile() { std::fclose(file_); }

void DataFile::countBytes(std::size_t n) {
  sinceBusyCheck_ += n;
  if (sinceBusyCheck_ < kBusyCheckBytes) return;
  // Restarted before the callback, so a callback that throws leaves a fresh count behind.
  sinceBusyCheck_ = 0;
  if (whileBusy_) whileBusy_();
}

int DataFile::get() {
  const int c = std::fgetc(file_);
  if (c == EOF && std::ferror(file_)) throw RuntimeError{RuntimeErrorCode::DeviceIoError};
  if (c == EOF) return -1;
  countBytes(1);
  return c;
}

int DataFile::peek() {
  const int c = std::fgetc(file_);
  if (c == EOF && std::ferror(file_)) throw RuntimeError{RuntimeErrorCode::DeviceIoError};
  if (c == EOF) return -1;
  std::ungetc(c, file_);
  return c;
}

std::size_t DataFile::read(std::uint8_t* out, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t want = std::min(count - got, kBusyCheckBytes);
    const std::size_t n = std::fread(out + got, 1, want, file_);
    if (n < want && std::ferror(file_)) throw RuntimeError{RuntimeErrorCode::DeviceIoError};
    got += n;
    // A short block without an error is the end of the file. Asking for 100000 bytes reads blocks
    // of 65536 and 34464, and the full first block is enough by itself to trigger the callback.
    if (n < want) break;
    countBytes(n);
  }
  return got;
}

}  // namespace console
