#include "console/system/keys_back.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "console/system/write_all.h"

namespace sys {

namespace {

// More than the console's buffer can hold, so nothing it leaves is cut.
constexpr std::size_t kMaxBytes = 64 * 1024;

struct Named {
  int fd = -1;
  unsigned long long inode = 0;
};

Named namedPipe() {
  const char* value = std::getenv(kKeysBackVariable);
  if (!value) return {};
  const char* end = value + std::strlen(value);
  Named n;
  auto [at, ec] = std::from_chars(value, end, n.fd);
  if (ec != std::errc{} || at == end || *at != ':' || n.fd < 0) return {};
  auto [last, ec2] = std::from_chars(at + 1, end, n.inode);
  if (ec2 != std::errc{} || last != end) return {};
  return n;
}

// The descriptor of the writing end of the pipe that the environment names,
// once it is seen to be that very pipe; -1 otherwise.
int starterPipe() {
  const Named named = namedPipe();
  if (named.fd < 0) return -1;
  struct stat st {};
  if (fstat(named.fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_ino != named.inode) return -1;
  const int flags = fcntl(named.fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY) return -1;
  return named.fd;
}

// Writes to a pipe whose reader may have gone (the starter killed) with
// SIGPIPE held off this thread: the write fails with EPIPE instead of ending
// the program, and the signal it raised is taken back.
void writeToPipe(int fd, std::string_view bytes) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t old;
  if (pthread_sigmask(SIG_BLOCK, &pipeSignal, &old) != 0) return;
  sigset_t pending;
  const bool pendingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  if (!writeAll(fd, bytes) && errno == EPIPE && !pendingBefore) {
    const timespec none{};
    while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

std::string encodeKeys(const std::vector<console::Key>& keys) {
  std::string out;
  for (const console::Key& k : keys) {
    // A key is one character, or NUL and its scan code; nothing else is one.
    if ((k.size() == 1 && k[0] != '\0') || (k.size() == 2 && k[0] == '\0')) out += k;
  }
  return out;
}

std::vector<console::Key> decodeKeys(std::string_view bytes) {
  std::vector<console::Key> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') {
      keys.emplace_back(1, bytes[i]);
    } else if (i + 1 < bytes.size()) {
      keys.push_back(console::extendedKey(bytes[++i]));
    }
  }
  return keys;
}

std::string keysAheadEntry(const std::vector<console::Key>& keys) {
  const std::size_t kept = std::min(keys.size(), console::kTypeAheadKeys);
  const std::string bytes =
      encodeKeys({keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept)});
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string entry = std::string(kKeysAheadVariable) + "=";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    entry += kDigits[b >> 4];
    entry += kDigits[b & 0x0F];
  }
  return entry;
}

std::vector<console::Key> takeKeysAhead() {
  const char* value = std::getenv(kKeysAheadVariable);
  if (!value) return {};
  const std::string_view hex(value);
  std::string bytes;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  bool wellFormed = hex.size() % 2 == 0 && hex.size() <= 4 * console::kTypeAheadKeys;
  for (std::size_t i = 0; wellFormed && i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    wellFormed = high >= 0 && low >= 0;
    bytes += static_cast<char>(high * 16 + low);
  }
  unsetenv(kKeysAheadVariable);
  return wellFormed ? decodeKeys(bytes) : std::vector<console::Key>{};
}

KeysBackPipe::KeysBackPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  read_ = fds[0];
  write_ = fds[1];
  // The reader never waits: whatever a child of the child keeps open, what
  // is there when the child has ended is all there is.
  fcntl(read_, F_SETFL, fcntl(read_, F_GETFL) | O_NONBLOCK);
}

KeysBackPipe::~KeysBackPipe() {
  if (read_ >= 0) close(read_);
  if (write_ >= 0) close(write_);
}

std::string KeysBackPipe::environmentEntry() const {
  struct stat st {};
  if (write_ < 0 || fstat(write_, &st) != 0) return {};
  return std::string(kKeysBackVariable) + "=" + std::to_string(write_) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

std::vector<console::Key> KeysBackPipe::take() {
  if (write_ >= 0) {
    close(write_);
    write_ = -1;
  }
  std::string bytes;
  char buffer[4096];
  while (read_ >= 0 && bytes.size() < kMaxBytes) {
    const ssize_t n = read(read_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return decodeKeys(bytes);
}

void handBackKeys(const std::vector<console::Key>& keys) {
  const int fd = starterPipe();
  if (fd < 0 || keys.empty()) return;
  // A full pipe (nobody reads it) never holds the program's end back.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  writeToPipe(fd, encodeKeys(keys));
}

bool endWithStarter() {
  const int fd = starterPipe();
  if (fd < 0) return true;
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  // A pipe whose reader has gone: the starter ended before the hang-up was
  // asked for.
  pollfd p{fd, POLLOUT, 0};
  return !(poll(&p, 1, 0) > 0 && (p.revents & POLLERR) != 0);
}

}  // namespace sys
