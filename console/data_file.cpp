/*
 * Reads a regular file by single bytes or blocks, turning failures to open or read into a thrown
 * RuntimeError, so a caller otherwise sees data or the end.
 */
#include "data_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "program_end.h"
#include "runtime_errors.h"

namespace console {

namespace {

int openFailureCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return errors::kFileNotFound;
    case EMFILE:
    case ENFILE: return errors::kTooManyFiles;
    default: return errors::kPathFileAccess;
  }
}

}  // namespace

DataFile::DataFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
  if (!file_) throw RuntimeError{openFailureCode(errno)};
  struct stat info {};
  if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
    // The destructor does not run when the constructor throws, so the file is closed here.
    std::fclose(file_);
    throw RuntimeError{errors::kPathFileAccess};
  }
}

DataFile::~DataFile() { std::fclose(file_); }

int DataFile::get() {
  const int c = std::fgetc(file_);
  // fgetc returns EOF for a read error too; only ferror tells them apart.
  if (c == EOF && std::ferror(file_)) throw RuntimeError{errors::kDeviceIoError};
  return c == EOF ? -1 : c;
}

int DataFile::peek() {
  const int c = get();
  // The end is not pushed back, just a real byte.
  if (c >= 0) std::ungetc(c, file_);
  return c;
}

std::size_t DataFile::read(std::uint8_t* out, std::size_t count) {
  const std::size_t got = std::fread(out, 1, count, file_);
  if (got < count && std::ferror(file_)) throw RuntimeError{errors::kDeviceIoError};
  return got;
}

}  // namespace console
