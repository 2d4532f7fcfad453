// Where F12's pictures go and how the file is made: the environment's
// pictures directory first, never a name that is taken or a link someone
// else planted, and readable by others only in the user's own directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "console/render/png_file.h"
#include "console/window/host/screenshot.h"
#include "console/window/host/screenshot_path.h"
#include "tests/support/test_files.h"

namespace window {
namespace {

namespace fs = std::filesystem;
using grilli::test::readFile;
using grilli::test::TempDir;

// One environment and the directory expected from it. The placeholders are needed because the
// config directory is temporary and its path is known only when the test runs.
struct DirCase {
  const char* what;
  // "@" stands for the test's config directory, "@relative" for the same
  // from the current directory.
  std::map<std::string, std::string> env;
  const char* userDirs;  // user-dirs.dirs there, or none
  // An empty string means that no directory was found.
  const char* want;
};
// Makes googletest print a failing case by its name.
void PrintTo(const DirCase& c, std::ostream* os) { *os << c.what; }

class PicturesDir : public testing::TestWithParam<DirCase> {};

TEST_P(PicturesDir, EnvironmentThenUserDirsThenHome) {
  const TempDir config("grilli-config");
  const DirCase& c = GetParam();
  if (c.userDirs) std::ofstream(config.path() / "user-dirs.dirs") << c.userDirs;
  // The parameter is const, so the placeholders are replaced in a copy.
  std::map<std::string, std::string> env = c.env;
  for (auto& [name, value] : env) {
    if (value == "@") value = config.path().string();
    if (value == "@relative") value = fs::relative(config.path()).string();
  }
  // Stands in for the real environment and, like the C function, gives null for a name that is not
  // set. The pointers lead into env, which must therefore stay unchanged while picturesDir runs.
  const auto getenv = [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(picturesDir(getenv), c.want);
}

// The dollar sign is written to the file as it stands, so expanding it is up to picturesDir. With
// HOME=/home/p the result is /home/p/Kuvat, and without a home the entry gives nothing.
constexpr const char* kKuvat = "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n";

// The cases follow the order of the sources and then the reasons to pass one by. "/home/p/" is the
// home itself despite its final slash, so the result falls back to /home/p/Pictures. In the last
// case the user-dirs file does exist and names /srv/k, but it is not used because the path to it
// is relative.
INSTANTIATE_TEST_SUITE_P(
    Screenshots, PicturesDir,
    testing::Values(
        DirCase{"environment_before_user_dirs",
                {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "/srv/kuvat"}, {"XDG_CONFIG_HOME", "@"}},
                kKuvat,
                "/srv/kuvat"},
        DirCase{"user_dirs_without_the_environment",
                {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "@"}},
                kKuvat,
                "/home/p/Kuvat"},
        DirCase{"home_pictures_last", {{"HOME", "/home/p"}}, nullptr, "/home/p/Pictures"},
        DirCase{"relative_environment_ignored",
                {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "kuvat"}},
                nullptr,
                "/home/p/Pictures"},
        DirCase{"the_home_itself_is_no_pictures_directory",
                {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "/home/p/"}},
                nullptr,
                "/home/p/Pictures"},
        DirCase{"environment_without_a_home",
                {{"XDG_PICTURES_DIR", "/srv/kuvat"}},
                nullptr,
                "/srv/kuvat"},
        DirCase{"no_home_and_nothing_named", {}, nullptr, ""},
        DirCase{"empty_home_is_no_home", {{"HOME", ""}}, nullptr, ""},
        DirCase{"user_dirs_under_a_home_that_is_not_there", {{"XDG_CONFIG_HOME", "@"}}, kKuvat, ""},
        DirCase{"user_dirs_with_an_absolute_path_and_no_home",
                {{"XDG_CONFIG_HOME", "@"}},
                "XDG_PICTURES_DIR=\"/srv/k\"\n",
                "/srv/k"},
        // Relative names depend on where the program happens to run: none
        // of them is taken.
        DirCase{"relative_home_is_no_home", {{"HOME", "koti"}}, nullptr, ""},
        DirCase{"relative_config_directory_ignored",
                {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "@relative"}},
                "XDG_PICTURES_DIR=\"/srv/k\"\n",
                "/home/p/Pictures"}));

constexpr const char* kStamp = "20261224-160000";
const std::string kFirst = std::string("ossin-grillikoju-") + kStamp + ".png";
// The name taken when the first is not free: numbering starts at 2.
const std::string kSecond = std::string("ossin-grillikoju-") + kStamp + "-2.png";

// Two pixels of four bytes each, so rgba must hold 2 * 1 * 4 = 8 bytes. The colour values all
// differ, which shows up swapped channels or pixels.
render::Frame smallFrame() {
  render::Frame f;
  f.width = 2;
  f.height = 1;
  f.rgba = {1, 2, 3, 255, 4, 5, 6, 255};
  return f;
}

// Uses lstat, so a link would give its own mode and not its target's. A missing file gives 0,
// which matches none of the modes expected here.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The umask belongs to the whole process and decides the mode of new files. It is fixed at 022 so
// that 0644 can be expected whatever the user's setting, and the old value is put back afterwards.
class ScreenshotFile : public testing::Test {
 protected:
  ScreenshotFile() : umask_(umask(022)) {}
  ~ScreenshotFile() override { umask(umask_); }

  // The file was made in `dir` under `name` and holds the frame.
  static void expectSaved(const Screenshot& shot, const fs::path& dir, const std::string& name) {
    // Reading the picture back shows that the file is complete and not merely present.
    EXPECT_TRUE(shot.saved);
    EXPECT_FALSE(shot.nowhere);
    EXPECT_EQ(shot.file, (dir / name).string());
    const auto back = render::readPng(shot.file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, smallFrame().rgba);
  }

  // Must be declared before dir_, which is initialised from it.
  const TempDir tmp_{"grilli-shot"};
  const fs::path dir_ = tmp_.path();
  mode_t umask_;
};

TEST_F(ScreenshotFile, ReadableByOthersOnlyInTheUsersOwnDirectory) {
  const fs::path own = dir_ / "own" / "Pictures";  // made as it is needed
  // The slash at the end must not turn up doubled in the reported file name.
  const Screenshot shot = writeScreenshot(own.string() + "/", kStamp, smallFrame());
  expectSaved(shot, own, kFirst);
  EXPECT_EQ(modeOf(own / kFirst), 0644u);

  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  // A directory made under umask 022 gets 0755. chmod is not subject to the umask, so it can open
  // the directory to everyone and set the sticky bit, as on /tmp.
  chmod(shared.c_str(), 01777);
  expectSaved(writeScreenshot(shared, kStamp, smallFrame()), shared, kFirst);
  EXPECT_EQ(modeOf(shared / kFirst), 0600u);
}

TEST_F(ScreenshotFile, ATakenNameOrALinkThereIsPassedBy) {
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "mine";
  fs::create_symlink(victim, dir_ / kFirst);
  expectSaved(writeScreenshot(dir_, kStamp, smallFrame()), dir_, kSecond);
  EXPECT_EQ(readFile(victim), "mine");

  // A link to nowhere is no free name either: nothing is made at its end.
  const fs::path other = dir_ / "other";
  fs::create_directory(other);
  // A check that follows links would find nothing here and call the name free, and a plain create
  // would then make planted.png through the link.
  fs::create_symlink(dir_ / "planted.png", other / kFirst);
  expectSaved(writeScreenshot(other, kStamp, smallFrame()), other, kSecond);
  EXPECT_FALSE(fs::exists(dir_ / "planted.png"));
}

TEST_F(ScreenshotFile, APicturesDirectoryLinkedBySomeoneElseIsNotFollowed) {
  const fs::path target = dir_ / "target";
  fs::create_directory(target);
  const fs::path mine = dir_ / "mine";
  fs::create_directory_symlink(target, mine);
  // The user's own link is followed. This comes before the skip, so it is checked without root
  // too.
  expectSaved(writeScreenshot(mine, kStamp, smallFrame()), mine, kFirst);

  if (geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to plant";
  const fs::path planted = dir_ / "planted";
  fs::create_directory_symlink(target, planted);
  // lchown changes the owner of the link itself and leaves the target's alone.
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  const Screenshot shot = writeScreenshot(planted, kStamp, smallFrame());
  EXPECT_FALSE(shot.saved);
  EXPECT_FALSE(shot.nowhere);
  // The target already holds the first name from the save through the user's own link, so a
  // picture written through the planted one would have been given the second.
  EXPECT_FALSE(fs::exists(target / kSecond));
}

TEST_F(ScreenshotFile, NowhereOrNotPossibleIsSaid) {
  const Screenshot nowhere = writeScreenshot("", kStamp, smallFrame());
  EXPECT_FALSE(nowhere.saved);
  EXPECT_TRUE(nowhere.nowhere);

  // A plain file in the middle of the path stops the directory from being made even for root, whom
  // permissions would not stop.
  std::ofstream(dir_ / "file") << "x";
  const Screenshot blocked =
      writeScreenshot((dir_ / "file" / "kuvat").string(), kStamp, smallFrame());
  EXPECT_FALSE(blocked.saved);
  EXPECT_FALSE(blocked.nowhere);
  // When saving fails, file holds the directory that was tried, without a picture's name.
  EXPECT_EQ(blocked.file, (dir_ / "file" / "kuvat").string());
}

}  // namespace
}  // namespace window
