/*
 * Keeps one journal file in a private, locked directory and reads it back under checks. A store
 * comes from open, which makes and locks the directory, or from adopt, which takes over a
 * descriptor that already holds it. From then on the journal is reached relative to that
 * descriptor, so the path is not looked up again. An append needs an earlier create or reopen, and
 * create needs the old journal moved or removed first. Reading uses a descriptor of its own and
 * leaves the one for appending alone.
 */
#include "console/system/journal_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/system/write_all.h"
#include "language/catalogue.h"

namespace sys {

namespace {

std::string absoluteOrEmpty(const std::function<const char*(const char*)>& getenv,
                            const char* name) {
  const char* value = getenv(name);
  return value && value[0] == '/' ? value : "";
}

// Whether the descriptor is a directory of this user's own.
bool ownDirectory(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// Makes each missing directory of `path`, as private as the state
// directory itself.
void makeDirectories(const std::string& path) {
  // The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then at npos the whole
  // "/a/b". A failure other than EEXIST ends the walk, and the caller's open then reports why.
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (at == std::string::npos) return;
  }
}

}  // namespace

std::string stateDirectory(const std::function<const char*(const char*)>& getenv) {
  if (const std::string state = absoluteOrEmpty(getenv, "XDG_STATE_HOME"); !state.empty()) {
    return state + "/ossin-grillikoju";
  }
  if (const std::string home = absoluteOrEmpty(getenv, "HOME"); !home.empty()) {
    return home + "/.local/state/ossin-grillikoju";
  }
  return {};
}

JournalStore::Opened JournalStore::open(const std::string& directory) {
  Opened out;
  makeDirectories(directory);
  // The directory itself is no link: its files are trusted as the user's.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    out.failure = directory + ": " + std::strerror(errno);
    return out;
  }
  if (!ownDirectory(fd)) {
    ::close(fd);
    out.failure = directory + ": " + language::utf8(MSG("ei käyttäjän oma hakemisto"));
    return out;
  }
  // Narrows a directory that was there before with a wider mode, such as 0755; mkdir's mode counts
  // only for new ones.
  fchmod(fd, 0700);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      out.busy = true;
    } else {
      out.failure = directory + ": " + std::strerror(err);
    }
    return out;
  }
  // The constructor is private, so make_unique cannot reach it. The store owns the descriptor from
  // here on.
  out.store.reset(new JournalStore(fd));
  return out;
}

std::unique_ptr<JournalStore> JournalStore::adopt(int fd) {
  // F_GETFD fails for a number that is not an open descriptor. On a null return the descriptor is
  // not closed here.
  if (fd < 0 || fcntl(fd, F_GETFD) < 0 || !ownDirectory(fd)) return nullptr;
  // The lock came with the descriptor; taking it again only confirms it,
  // and fails if this descriptor never held it while another game does.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return nullptr;
  // Takes back what handOver cleared, so that a later exec does not inherit the directory and its
  // lock unasked.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return std::unique_ptr<JournalStore>(new JournalStore(fd));
}

JournalStore::~JournalStore() {
  closeJournal();
  if (dir_ >= 0) ::close(dir_);
}

void JournalStore::closeJournal() {
  if (journal_ >= 0) ::close(journal_);
  journal_ = -1;
}

namespace {

// The whole file open at `fd` (closed here), if it is a plain file of at
// most `maxBytes` and, where `ownOnly`, the user's own.
FoundJournal readWhole(int fd, std::size_t maxBytes, bool ownOnly) {
  FoundJournal found;
  // Refused holds until the whole read succeeds, so each branch only has to give its reason.
  found.kind = FoundJournal::Kind::Refused;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    found.why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    found.why = language::utf8(MSG("ei tavallinen tiedosto"));
  } else if (ownOnly && st.st_uid != geteuid()) {
    found.why = language::utf8(MSG("toisen käyttäjän tiedosto"));
  } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    found.why = language::utf8(MSG("liian suuri"));
  } else {
    found.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A read may give less than asked, so it goes on until the size is reached. A file that shrank
    // meanwhile ends with n == 0 and no reason set, and counts as read with the bytes it gave.
    while (got < found.bytes.size()) {
      const ssize_t n = ::read(fd, found.bytes.data() + got, found.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) found.why = std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (found.why.empty()) {
      found.bytes.resize(got);
      found.kind = FoundJournal::Kind::Bytes;
    }
  }
  ::close(fd);
  return found;
}

FoundJournal notOpened(int err) {
  FoundJournal found;
  if (err == ENOENT) return found;
  found.kind = FoundJournal::Kind::Refused;
  // With O_NOFOLLOW, opening a symbolic link fails with ELOOP.
  found.why = err == ELOOP ? language::utf8(MSG("linkki")) : std::strerror(err);
  return found;
}

// O_NONBLOCK: a pipe put in the journal's place does not hold the start.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

FoundJournal readJournalFile(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), kReadFlags);
  if (fd < 0) return notOpened(errno);
  return readWhole(fd, maxBytes, false);
}

FoundJournal JournalStore::read(std::size_t maxBytes) const {
  const int fd = openat(dir_, kJournalFile, kReadFlags | O_NOFOLLOW);
  if (fd < 0) return notOpened(errno);
  return readWhole(fd, maxBytes, true);
}

bool JournalStore::setAside(const char* name) const {
  return renameat(dir_, kJournalFile, dir_, name) == 0;
}

bool JournalStore::remove() const { return unlinkat(dir_, kJournalFile, 0) == 0; }

bool JournalStore::create(std::string_view header) {
  closeJournal();
  journal_ = openat(dir_, kJournalFile,
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0600);
  if (journal_ < 0) return false;
  // The header is not synced by itself; the first durable append takes it to the disk too.
  return append(header, false);
}

bool JournalStore::reopen(std::size_t keep) {
  closeJournal();
  journal_ = openat(dir_, kJournalFile, O_WRONLY | O_NOFOLLOW | O_APPEND | O_CLOEXEC);
  if (journal_ < 0) return false;
  struct stat st {};
  // The type and owner are checked before the cut, so no other file is shortened. With keep 100, a
  // file of 130 bytes loses its last 30 and O_APPEND writes on at 100.
  if (fstat(journal_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      (static_cast<std::size_t>(st.st_size) > keep &&
       ftruncate(journal_, static_cast<off_t>(keep)) != 0)) {
    closeJournal();
    return false;
  }
  return true;
}

bool JournalStore::append(std::string_view bytes, bool durable) {
  if (journal_ < 0) return false;
  if (!bytes.empty()) {
    if (!writeAll(journal_, bytes)) return false;
    unsynced_ = true;
  }
  // Empty bytes with durable set just flush what earlier appends left; with nothing unsynced the
  // disk is not touched.
  if (durable && unsynced_) {
    if (fdatasync(journal_) != 0) return false;
    unsynced_ = false;
  }
  return true;
}

int JournalStore::handOver() {
  // Without the close-on-exec flag the descriptor, and the flock tied to it, outlive an exec. The
  // store still owns it and closes it when destroyed.
  fcntl(dir_, F_SETFD, 0);
  return dir_;
}

void JournalStore::keepFromExec() { fcntl(dir_, F_SETFD, FD_CLOEXEC); }

}  // namespace sys
