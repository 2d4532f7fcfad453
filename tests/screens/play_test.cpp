// The animation player: its file checks, its frames and their pace, the key
// that ends it, and the game's two animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/screen_test.h"
#include "tests/support/selected_language.h"
#include "tests/support/test_files.h"
#include "tools/play/maker/anm_writer.h"
#include "tools/play/maker/canvas.h"
#include "tools/play/maker/scenes.h"
#include "tools/play/play_program.h"
#include "tools/play/player.h"

#ifndef GRILLI_GAME_DIR
#error "GRILLI_GAME_DIR must name the game directory"
#endif

namespace grilli::test {
namespace {

namespace fs = std::filesystem;
using console::Key;

// A fresh directory for the files of one test, removed afterwards.
class PlayerTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of its statement, so the file is complete on disk
  // before the path goes back. Binary mode keeps the bytes as given, newlines and UTF-8 alike.
  std::string file(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs the player program on the scripted platform.
  int play(ScriptedPlatform& p, std::vector<std::string> args) {
    // runPlayer gets a callback that runs a screen body, and calling it is what sets `ran_`. A run
    // that leaves no status counts as -1, which cannot be mistaken for the expected 0, 1 or 2.
    return play::runPlayer(args, err_, [&](const auto& body) {
      ran_ = true;
      return runScripted(p, body, {"PLAY"}).status.value_or(-1);
    });
  }

  grilli::test::TempDir temp_{"grilli-play"};
  // Must stay below `temp_`: members are initialised in the order of declaration, and this one
  // takes its path from it.
  const fs::path dir_ = temp_.path();
  std::ostringstream err_;
  // play() sets this but does not clear it, so a test that plays more than once has to reset it
  // before it looks.
  bool ran_ = false;
};

// `clear` comes only before the first frame, so the second is written over the first: "Ilta"
// replaces "Aamu" in columns 1 to 4, and the ☺ in column 6 stays. The numbers after `text` are
// row, column and colour.
const std::string kTwoFrames =
    "ANM 1\n"
    "# morning, then evening\n"
    "clear\n"
    "text 1 1 14 Aamu ☺\n"
    "show 500\n"
    "text 1 1 12 Ilta\n"
    "text 25 76 10 loppu\n"
    "show 300\n";

TEST_F(PlayerTest, ShowsEachFrameForItsTimeAndReturns) {
  ScriptedPlatform p;
  p.recordFrames = true;
  EXPECT_EQ(play(p, {file("two.anm", kTwoFrames)}), 0);
  EXPECT_EQ(err_.str(), "");
  ASSERT_EQ(p.frames.size(), 2u);
  EXPECT_EQ(rowText(p.frames[0], 1), "Aamu ☺");
  EXPECT_EQ(p.frames[0].at(1, 1).color, 14);
  EXPECT_EQ(rowText(p.frames[0], 25), "");
  EXPECT_EQ(rowText(p.frames[1], 1), "Ilta ☺");
  EXPECT_EQ(p.frames[1].at(1, 1).color, 12);
  // Column 6 lies beyond the four letters of "Ilta", so it keeps the first frame's 14.
  EXPECT_EQ(p.frames[1].at(1, 6).color, 14);
  // Five letters from column 76 end in column 80, the last cell of the screen. Row 1 is still in
  // place above, so filling that cell did not scroll.
  EXPECT_EQ(rowText(p.frames[1], 25), std::string(75, ' ') + "loppu");
  EXPECT_EQ(p.frames[1].mode, console::ScreenMode::Text);
  // 0.8 s in all, to the clock's tick of about 55 ms.
  EXPECT_GE(p.now(), 0.8);
  EXPECT_LT(p.now(), 0.8 + 0.06);
}

TEST_F(PlayerTest, AnyKeyEndsItAtOnce) {
  const std::string longFrames = "ANM 1\ntext 1 1 7 eka\nshow 5000\ntext 1 1 7 toka\nshow 5000\n";
  const std::string path = file("long.anm", longFrames);
  // The key comes 0.3 s into a first frame of 5 s. Finding "eka" still on the screen shows that
  // the second frame was not drawn on the way out.
  for (const Key& key : {Key("x"), Key("\x1b"), Key(" "), console::extendedKey('H')}) {
    ScriptedPlatform p;
    p.keyAt(0.3, key);
    EXPECT_EQ(play(p, {path}), 0);
    EXPECT_LT(p.now(), 0.35);
    EXPECT_EQ(rowText(p.screen(), 1), "eka");
  }
  // Ctrl+C stops it in the same way, without a report.
  ScriptedPlatform p;
  p.breakAfter(0.3);
  EXPECT_EQ(play(p, {path}), 0);
  EXPECT_LT(p.now(), 0.35);
  // All 25 rows are compared, so a message printed anywhere on the screen would fail here.
  EXPECT_EQ(grilli::test::screenText(p.screen()), "eka\n" + std::string(24, '\n'));
}

TEST_F(PlayerTest, InAnotherLanguageItPlaysTheFileOfThatLanguageWhereThereIsOne) {
  const std::string finnish = file("aamu.anm", kTwoFrames);
  const std::string english = file("aamu.en.anm", "ANM 1\ntext 1 1 14 Morning\nshow 100\n");
  const std::string alone = file("ilta.anm", kTwoFrames);
  EXPECT_EQ(play::fileInLanguage("ajo.anm", "en"), "ajo.en.anm");
  // The dot in the directory's name is not taken for an extension, so the language goes at the
  // end.
  EXPECT_EQ(play::fileInLanguage("a.b/ajo", "en"), "a.b/ajo.en");
  EXPECT_EQ(play::fileInLanguage("ajo.anm", "fi"), "ajo.anm");
  // Holds to the end of the test, so each play() below runs in English.
  const SelectedLanguage en("en");
  ScriptedPlatform p;
  EXPECT_EQ(play(p, {finnish}), 0);
  EXPECT_EQ(rowText(p.screen(), 1), "Morning");
  // Without a file of its own the language gets the game's file.
  ScriptedPlatform q;
  EXPECT_EQ(play(q, {alone}), 0);
  EXPECT_EQ(rowText(q.screen(), 1), "Ilta ☺");
  // And says what is wrong in that language.
  err_.str("");
  ScriptedPlatform r;
  EXPECT_EQ(play(r, {}), 2);
  EXPECT_EQ(err_.str(), "usage: play FILE.anm\n");
  err_.str("");
  const std::string malformed = file("rikki.anm", "ANM 1\nclear\nwobble 3\n");
  EXPECT_EQ(play(r, {malformed}), 1);
  EXPECT_EQ(err_.str(), "play: " + malformed + ": line 3: unknown command\n");
}

TEST_F(PlayerTest, AFileThatCannotBePlayedGivesOneLineAndNoScreen) {
  const std::string missing = (dir_ / "puuttuu.anm").string();
  const std::string directory = dir_.string();
  const std::string malformed = file("rikki.anm", "ANM 1\nclear\nwobble 3\n");
  const std::string notAnimation = file("kuva.anm", "P6 320 200\n");
  // Status 1 is for a file that cannot be played, 2 for a wrong number of arguments. The messages
  // are compared whole, so nothing else may be written.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{missing}, 1, "play: " + missing + ": tiedostoa ei löydy\n"},
      {{directory}, 1, "play: " + directory + ": tiedostoa ei voi lukea\n"},
      {{malformed}, 1, "play: " + malformed + ": rivi 3: tuntematon komento\n"},
      {{notAnimation}, 1, "play: " + notAnimation + ": rivi 1: ei animaatiotiedosto\n"},
      {{}, 2, "käyttö: play TIEDOSTO.anm\n"},
      {{malformed, malformed}, 2, "käyttö: play TIEDOSTO.anm\n"},
  };
  for (const auto& c : cases) {
    ScriptedPlatform p;
    err_.str("");
    // Cleared for each case, or one that reached the screen would also fail those after it.
    ran_ = false;
    EXPECT_EQ(play(p, c.args), c.status) << c.message;
    EXPECT_EQ(err_.str(), c.message);
    EXPECT_FALSE(ran_);
    EXPECT_EQ(p.presents, 0u);
  }
}

// Frames composed on a canvas come out of the player exactly as composed.
TEST(AnmWriter, ThePlayerShowsTheComposedFrames) {
  using maker::Canvas;
  std::vector<Canvas> frames(4);
  frames[0].text(1, 1, 14, "☼ aamu");
  // Four columns from 78 would reach 81, so the last one falls off the right edge; the two rows,
  // 24 and 25, fit.
  frames[0].sprite(24, 78, maker::Sprite{{"▄█▄▄", "ÖÖÖÖ"}, {"c cc", "9999"}});  // clipped
  // Each copy carries the earlier picture on, so only the cells changed after it differ between
  // the frames.
  frames[1] = frames[0];
  frames[1].text(1, 3, 12, "ilta");  // the same letters in a new colour, then new ones
  frames[1].text(10, 40, 10, "a b");
  frames[2] = frames[1];
  frames[2].text(1, 1, 7, " ");  // a glyph erased
  // The x fills the blank in column 41 and the y replaces the b in 42, turning "a b" into "axy".
  frames[2].text(10, 41, 11, "xy");
  frames[3].text(12, 1, 15, std::string(80, '#'));  // a cleared canvas with a full row

  maker::AnmWriter writer("test");
  for (const Canvas& c : frames) writer.frame(c, 100);
  auto parsed = play::parseAnimation(writer.text());
  ASSERT_TRUE(std::holds_alternative<play::Animation>(parsed)) << writer.text();

  ScriptedPlatform p;
  p.recordFrames = true;
  const auto run = runScripted(p, [&](console::Console& con) {
    play::playAnimation(con, std::get<play::Animation>(parsed));
  });
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(p.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (int row = 1; row <= console::kRows; ++row) {
      for (int col = 1; col <= console::kCols; ++col) {
        const console::Cell shown = p.frames[i].at(row, col);
        const maker::Cell wanted = frames[i].at(row, col);
        ASSERT_EQ(shown.ch, wanted.ch) << "frame " << i << " row " << row << " col " << col;
        // The colour of a blank is not compared, since only its character has to match.
        if (wanted.ch != ' ') {
          ASSERT_EQ(shown.color, wanted.color) << "frame " << i << " row " << row << " col " << col;
        }
      }
    }
  }
}

TEST(GameAnimations, AreBuiltAndPlayAFewSecondsToTheirLastFrame) {
  struct Built {
    std::string name;
    std::string fromMaker;
    const char* lastWords;
  };
  std::vector<Built> animations = {
      {"nakki.anm", maker::nakkiAnimation(), "Hyvää huomenta! Ossin Grillikoju avaa luukkunsa."},
      {"ajo.anm", maker::ajoAnimation(), "Asiakkaita tulee jonoon!"},
  };
  {
    // Beside them the same in English, whose names the player takes in English.
    const SelectedLanguage english("en");
    animations.push_back({play::chosenFile(std::string(GRILLI_GAME_DIR) + "/nakki.anm"),
                          maker::nakkiAnimation(),
                          "Good morning! Ossin Grillikoju opens its hatch."});
    animations.push_back({play::chosenFile(std::string(GRILLI_GAME_DIR) + "/ajo.anm"),
                          maker::ajoAnimation(), "Customers are lining up!"});
  }
  EXPECT_EQ(animations[2].name, std::string(GRILLI_GAME_DIR) + "/nakki.en.anm");
  EXPECT_EQ(animations[3].name, std::string(GRILLI_GAME_DIR) + "/ajo.en.anm");
  for (const auto& a : animations) {
    // The first two names are bare and need the directory; the English ones already have it from
    // chosenFile.
    const std::string path =
        a.name.starts_with("/") ? a.name : std::string(GRILLI_GAME_DIR) + "/" + a.name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream built;
    // If the file could not be opened nothing is copied, and the comparison below fails against an
    // empty text.
    built << in.rdbuf();
    EXPECT_EQ(built.str(), a.fromMaker) << path << " is not what the build writes";

    auto loaded = play::loadAnimation(path);
    // Has to stop the test, because the next line takes the animation out of the variant. The
    // error text is read only on failure, when the variant holds it.
    ASSERT_TRUE(std::holds_alternative<play::Animation>(loaded)) << std::get<std::string>(loaded);
    const play::Animation& animation = std::get<play::Animation>(loaded);
    EXPECT_GE(play::totalMillis(animation), 2500) << a.name;
    EXPECT_LE(play::totalMillis(animation), 6000) << a.name;

    ScriptedPlatform p;
    p.recordFrames = true;
    const auto run =
        runScripted(p, [&](console::Console& con) { play::playAnimation(con, animation); });
    EXPECT_EQ(run.status, 0);
    EXPECT_GT(p.frames.size(), 20u) << a.name;
    // Searched on the screen as the run left it, so the words must still be there after the last
    // frame.
    EXPECT_NE(grilli::test::screenText(p.screen()).find(a.lastWords), std::string::npos) << a.name;
    EXPECT_NE(grilli::test::screenText(p.screen()).find("OSSIN GRILLIKOJU"), std::string::npos);
  }
}

}  // namespace
}  // namespace grilli::test
