/*
 * Runs the title banner and the closing credits on a scripted console and compares the screens
 * with golden snapshots and single cells. The game and launcher variants are drawn separately and
 * compared with each other, so that only the intended differences pass. The banner returns to its
 * caller and leaves a cursor and colour that later printing relies on, while the credits end the
 * run with status 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/banner.h"
#include "content/credits.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

// Runs `before` and the banner on the same console, so a test can leave something behind for the
// banner to replace. The screen is copied inside the run, right after the banner returns.
console::Screen bannerOn(content::BannerVariant variant,
                         const std::function<void(Console&)>& before = {}) {
  ScriptedPlatform p;
  console::Screen shown;
  runScripted(p, [&](Console& con) {
    if (before) before(con);
    content::TitleBanner(con, variant);
    shown = con.screen();
  });
  return shown;
}

TEST(TitleBanner, GameAndLauncherBuildsMatchTheirGoldens) {
  const console::Screen game = bannerOn(content::BannerVariant::Game);
  expectGolden("banner_game", snapshot(game));
  const console::Screen launcher = bannerOn(content::BannerVariant::Launcher);
  expectGolden("banner_launcher", snapshot(launcher));

  // The two builds differ only in the highlight colour and the version
  // line's leading blanks.
  EXPECT_EQ(rowText(game, 8),
            "◄  OSSIN GRILLIKOJU VERSIO 1.5 By : " + std::string(content::credits::bannerCredit) +
                std::string(58 - 37 - content::credits::bannerCredit.size(), ' ') + "►");
  // The arrow takes three bytes in UTF-8, so six bytes hold it and the first three letters, with
  // no blank between.
  EXPECT_EQ(rowText(launcher, 8).substr(0, 6), "◄OSS");
  EXPECT_EQ(game.at(2, 3).color, 12);
  // 30 is yellow, 14, plus 16 for blinking, against the game's steady light red, 12.
  EXPECT_EQ(launcher.at(2, 3).color, 30);
  EXPECT_EQ(launcher.at(8, 58).color, 30);
  // Only the text is compared here, as the highlight colour differs between the two.
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(rowText(game, row), rowText(launcher, row)) << row;
}

TEST(TitleBanner, LeavesTextModeTheCursorAtRowNineAndTheHighlightColour) {
  ScriptedPlatform p;
  runScripted(p, [&](Console& con) {
    content::TitleBanner(con, content::BannerVariant::Game);
    EXPECT_EQ(con.color(), 12);
    // A caller that prints without placing the cursor prints at row 9.
    con.printText("x");
  });
  EXPECT_EQ(rowText(p.screen(), 9), "x");
  EXPECT_EQ(p.screen().at(9, 1).color, 12);
}

TEST(TitleBanner, DoesNotDependOnWhatWasShownBefore) {
  const console::Screen clean = bannerOn(content::BannerVariant::Game);
  // From the picture mode, over a full text screen, and twice in a row.
  const console::Screen fromPicture = bannerOn(content::BannerVariant::Game, [](Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    // One pixel set in the picture's memory must leave no trace once the banner has switched to
    // text mode.
    con.videoMemory()[100] = 7;
  });
  const console::Screen overText = bannerOn(content::BannerVariant::Game, [](Console& con) {
    con.setColor(14);
    for (int row = 1; row <= 25; ++row) {
      con.locate(row, 1);
      // Fills all 25 rows to the edge, so any cell that the banner fails to clear shows up in the
      // snapshot.
      con.printText(std::string(80, '#'), false);
    }
  });
  const console::Screen twice = bannerOn(content::BannerVariant::Game, [](Console& con) {
    content::TitleBanner(con, content::BannerVariant::Game);
  });
  EXPECT_EQ(fromPicture.mode, console::ScreenMode::Text);
  EXPECT_EQ(snapshot(fromPicture), snapshot(clean));
  EXPECT_EQ(snapshot(overText), snapshot(clean));
  EXPECT_EQ(snapshot(twice), snapshot(clean));
}

TEST(ClosingCredits, PrintsTheTwelveLinesInTheColourInEffectAndEnds) {
  ScriptedPlatform p;
  const auto run = runScripted(p, [&](Console& con) {
    // Text printed beforehand must be gone from the golden screen, while the grey set next must
    // stay: the credits clear the screen but choose no colour themselves.
    con.printText("left over");
    con.setColor(7);
    content::ClosingCredits(con, content::BannerVariant::Game);
  });
  ASSERT_EQ(run.status, 0);
  expectGolden("credits_game", snapshot(p.screen()));
  EXPECT_EQ(rowText(p.screen(), 1).substr(0, 13), "Tehnyt     : ");
  EXPECT_EQ(rowText(p.screen(), 12),
            "Hyviä jatkoja toivoo " + std::string(content::credits::gameFarewellSignature.substr(
                                          0, content::credits::gameFarewellSignature.size() - 1)));
  // The cursor rests at the start of the line after the twelfth, where further output would go on.
  EXPECT_EQ(p.screen().cursorRow, 13);
  EXPECT_EQ(p.screen().cursorCol, 1);
}

TEST(ClosingCredits, LauncherFarewellEndsWithAFullStop) {
  ScriptedPlatform p;
  const auto run = runScripted(
      p, [&](Console& con) { content::ClosingCredits(con, content::BannerVariant::Launcher); });
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(rowText(p.screen(), 12).back(), '.');
  ScriptedPlatform g;
  runScripted(g, [&](Console& con) { content::ClosingCredits(con, content::BannerVariant::Game); });
  // The first eleven lines are the same in both variants; only the farewell in row 12 differs.
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(rowText(p.screen(), row), rowText(g.screen(), row));
}

}  // namespace
}  // namespace grilli::test
