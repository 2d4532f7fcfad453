// The journal's files: where the state directory is, that it is made
// private and held by one game at a time, handed across an exec with its
// lock, and that the journal in it is read only when it is the user's own
// plain file within its size, cut back to its whole records, appended to.
#include "console/system/journal_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/forked_child.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using grilli::test::readFile;
using grilli::test::TempDir;
using sys::FoundJournal;
using sys::JournalStore;

// The lookup goes in as a function, so no case touches the real environment. An absolute
// XDG_STATE_HOME wins over HOME; a relative or empty one counts as unset, so "state" with HOME
// "/h" gives "/h/.local/state/ossin-grillikoju". When neither is absolute the answer is the empty
// string, not a path under the current directory.
TEST(StateDirectory, IsTheStateHomesOrTheHomesAndNeverARelativeOne) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string directory;
  };
  const Case cases[] = {
      {{{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}}, "/s/ossin-grillikoju"},
      {{{"HOME", "/h"}}, "/h/.local/state/ossin-grillikoju"},
      {{{"XDG_STATE_HOME", "state"}, {"HOME", "/h"}}, "/h/.local/state/ossin-grillikoju"},
      {{{"XDG_STATE_HOME", ""}, {"HOME", "/h"}}, "/h/.local/state/ossin-grillikoju"},
      {{{"HOME", "h"}}, ""},
      {{{"XDG_STATE_HOME", "./s"}, {"HOME", ""}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Answers as getenv does: null for a name that is not set, which keeps "unset" apart from "set
    // but empty". The pointers stay good because the case outlives the call.
    const auto get = [&c](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(sys::stateDirectory(get), c.directory);
  }
}

std::string journalIn(const fs::path& dir) { return (dir / sys::kJournalFile).string(); }

TEST(JournalStore, MakesItsDirectoryPrivateAndOneGameAtATimeHoldsIt) {
  TempDir temp;
  const fs::path dir = temp.path() / "state" / "ossin-grillikoju";
  JournalStore::Opened first = JournalStore::open(dir.string());
  ASSERT_TRUE(first.store) << first.failure;
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The missing parent is made on the way, and it has to be as private as the directory itself.
  ASSERT_EQ(stat((temp.path() / "state").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A second game, in this process or another, finds it held.
  JournalStore::Opened second = JournalStore::open(dir.string());
  // The holder here is this same process, so the lock must also conflict between two opens in one
  // process; a classic fcntl record lock, which belongs to the process, would let this one
  // through.
  EXPECT_FALSE(second.store);
  EXPECT_TRUE(second.busy);
  grilli::test::ForkedChild other([&dir] {
    const JournalStore::Opened o = JournalStore::open(dir.string());
    return o.busy && !o.store ? 0 : 1;
  });
  EXPECT_EQ(other.end(), grilli::test::exitedWith(0));
  // Letting the store go is what frees the directory; the next open succeeds with the directory
  // already there.
  first.store.reset();
  EXPECT_TRUE(JournalStore::open(dir.string()).store);
}

TEST(JournalStore, RefusesADirectoryThatIsALink) {
  TempDir temp;
  fs::create_directory(temp.path() / "elsewhere");
  fs::create_directory_symlink(temp.path() / "elsewhere", temp.path() / "ossin-grillikoju");
  // The link leads to a real directory, so only the link itself can be the reason. It must come
  // back as a failure with a text, not as busy.
  const JournalStore::Opened o = JournalStore::open((temp.path() / "ossin-grillikoju").string());
  EXPECT_FALSE(o.store);
  EXPECT_FALSE(o.busy);
  EXPECT_FALSE(o.failure.empty());
}

TEST(JournalStore, ReadsTheUsersOwnPlainJournalWithinItsSizeOnly) {
  TempDir temp;
  const fs::path dir = temp.path() / "ossin-grillikoju";
  auto store = JournalStore::open(dir.string()).store;
  ASSERT_TRUE(store);
  EXPECT_EQ(store->read(100).kind, FoundJournal::Kind::None);

  { std::ofstream(journalIn(dir)) << "twelve bytes"; }
  FoundJournal found = store->read(100);
  EXPECT_EQ(found.kind, FoundJournal::Kind::Bytes);
  EXPECT_EQ(std::string(found.bytes.begin(), found.bytes.end()), "twelve bytes");
  // The file has 12 bytes: a limit of 100 takes it, a limit of 11 refuses it whole instead of
  // giving its first 11.
  EXPECT_EQ(store->read(11).kind, FoundJournal::Kind::Refused);

  fs::remove(journalIn(dir));
  { std::ofstream(temp.path() / "target") << "x"; }
  // The target is a plain file of one byte, well within the limit, so the refusal is for the link
  // alone.
  fs::create_symlink(temp.path() / "target", journalIn(dir));
  found = store->read(100);
  EXPECT_EQ(found.kind, FoundJournal::Kind::Refused);
  EXPECT_EQ(found.why, "linkki");

  fs::remove(journalIn(dir));
  ASSERT_EQ(mkfifo(journalIn(dir).c_str(), 0600), 0);
  EXPECT_EQ(store->read(100).kind, FoundJournal::Kind::Refused);  // and did not wait for a writer

  fs::remove(journalIn(dir));
  fs::create_directory(journalIn(dir));
  EXPECT_EQ(store->read(100).kind, FoundJournal::Kind::Refused);
  fs::remove(journalIn(dir));

  // Only root can give a file away, so under other users this part is passed over.
  if (geteuid() == 0) {
    { std::ofstream(journalIn(dir)) << "another's"; }
    ASSERT_EQ(chown(journalIn(dir).c_str(), 65534, 65534), 0);
    found = store->read(100);
    EXPECT_EQ(found.kind, FoundJournal::Kind::Refused);
    EXPECT_EQ(found.why, "toisen käyttäjän tiedosto");
  }
}

TEST(JournalStore, MakesANewJournalOnlyWhereNoneIsAndCutsAnOldOneToItsWholeRecords) {
  TempDir temp;
  const fs::path dir = temp.path() / "ossin-grillikoju";
  auto store = JournalStore::open(dir.string()).store;
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->create("head"));
  struct stat st {};
  ASSERT_EQ(stat(journalIn(dir).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(store->append("er", false));
  EXPECT_TRUE(store->append("", true));
  EXPECT_EQ(readFile(journalIn(dir)), "header");
  EXPECT_FALSE(store->create("again"));  // one is there

  // Cuts the 6 bytes of "header" to the first 4, "head", and appends from there: "ing" then makes
  // "heading". It also shows that the refused create above left the old bytes alone.
  ASSERT_TRUE(store->reopen(4));  // "er" was a record cut off
  EXPECT_TRUE(store->append("ing", true));
  EXPECT_EQ(readFile(journalIn(dir)), "heading");

  // The journal moves to the other name with its content, which leaves its own name free for the
  // create below.
  EXPECT_TRUE(store->setAside(sys::kLastJournalFile));
  EXPECT_EQ(readFile(dir / sys::kLastJournalFile), "heading");
  EXPECT_FALSE(fs::exists(journalIn(dir)));
  EXPECT_FALSE(store->setAside(sys::kBadJournalFile));  // nothing to set aside
  ASSERT_TRUE(store->create("new"));
  EXPECT_TRUE(store->remove());
  EXPECT_FALSE(fs::exists(journalIn(dir)));
}

TEST(JournalStore, AnExecHandsTheDirectoryOnWithItsLock) {
  TempDir temp;
  const fs::path dir = temp.path() / "ossin-grillikoju";
  auto store = JournalStore::open(dir.string()).store;
  ASSERT_TRUE(store);
  // The descriptor stays the store's own: the same number is checked again after keepFromExec.
  const int fd = store->handOver();
  EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  // What the next program gets: the same directory, still held.
  grilli::test::ForkedChild next([fd, &dir] {
    // A fork plays the next program here. Exit 1 means the descriptor was not adopted or not made
    // close-on-exec again, 2 that the lock was lost on the way.
    const auto adopted = JournalStore::adopt(fd);
    if (!adopted || (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) return 1;
    return JournalStore::open(dir.string()).busy ? 0 : 2;
  });
  EXPECT_EQ(next.end(), grilli::test::exitedWith(0));
  // Close-on-exec belongs to each process's own descriptor, so what the child set on its copy does
  // not count here; this call has to set it.
  store->keepFromExec();
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  // A descriptor that is no directory of the user's is not taken for one.
  EXPECT_FALSE(JournalStore::adopt(STDIN_FILENO));
  EXPECT_FALSE(JournalStore::adopt(-1));
  EXPECT_FALSE(JournalStore::adopt(1000));
}

}  // namespace
