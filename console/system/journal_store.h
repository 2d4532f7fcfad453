// The files of the game's journal in its state directory, as bytes: the
// journal of the chain that goes on (`journal`), the last game's (`last.journal`),
// and one that could not be replayed, kept for a bug report (`journal.bad`).
// The directory is the user's own (0700, no link, no other owner) and one
// game at a time holds it: the lock is the open directory itself, which an
// exec hands to the next program of the chain with its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// The game's state directory: $XDG_STATE_HOME/ossin-grillikoju, else
// $HOME/.local/state/ossin-grillikoju; empty when neither names an
// absolute path (a relative one would put the journal wherever the game
// happens to run).
std::string stateDirectory(const std::function<const char*(const char*)>& getenv);

inline constexpr char kJournalFile[] = "journal";
inline constexpr char kLastJournalFile[] = "last.journal";
inline constexpr char kBadJournalFile[] = "journal.bad";

struct FoundJournal {
  enum class Kind { None, Bytes, Refused } kind = Kind::None;
  std::vector<std::uint8_t> bytes;
  std::string why;  // Refused: a link, not a plain file, another user's, too large, unreadable
};

// A journal file that the player names (to watch it), read whole.
FoundJournal readJournalFile(const std::string& path, std::size_t maxBytes);

class JournalStore {
 public:
  struct Opened {
    std::unique_ptr<JournalStore> store;
    bool busy = false;    // another game holds it
    std::string failure;  // why there is none, when there is none and it is not busy
  };
  // Makes the directory and those above it that are missing (0700), and
  // takes it if it is the user's own and no other game holds it.
  static Opened open(const std::string& directory);
  // The directory that the program before this one held, inherited at
  // `fd` with its lock; null when `fd` is no directory of this user's.
  static std::unique_ptr<JournalStore> adopt(int fd);

  ~JournalStore();
  JournalStore(const JournalStore&) = delete;
  JournalStore& operator=(const JournalStore&) = delete;

  // The journal as it lies there: no link, the user's own plain file.
  FoundJournal read(std::size_t maxBytes) const;

  // Renames the journal to `name` in the directory, in place of any file
  // of that name; false when there is none or it cannot be moved.
  bool setAside(const char* name) const;
  // Removes the journal (one that holds nothing to replay).
  bool remove() const;
  // A new journal that starts with `header`, open for appending; false
  // when one is there already or it cannot be made.
  bool create(std::string_view header);
  // The journal that lies there, open for appending after its first `keep`
  // bytes (what follows them, a record cut off, goes).
  bool reopen(std::size_t keep);
  // Appends to the open journal; `durable` bytes reach the disk before it
  // returns (and those written before them). False on a failure.
  bool append(std::string_view bytes, bool durable);

  // The directory stays open across the next exec, with its lock, or no
  // longer after one that failed. Its descriptor, for the next program.
  int handOver();
  void keepFromExec();

 private:
  explicit JournalStore(int directoryFd) : dir_(directoryFd) {}
  void closeJournal();

  int dir_ = -1;
  int journal_ = -1;
  bool unsynced_ = false;
};

}  // namespace sys
