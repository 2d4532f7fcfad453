#include <string_view>

#include "content/banner.h"
#include "content/difficulty_levels.h"
#include "content/screen_lines.h"
#include "language/message.h"
#include "launcher/launcher.h"

namespace launcher {

namespace {

// TRANSLATORS: the launcher's menu of levels under the banner: a heading
// over its underline (which keeps its length), the request to choose
// ("Valitseppa" is the colloquial "go on, choose") and the three levels, easy,
// medium and hard, chosen with their digits.
constexpr content::ScreenLine kMenu[] = {
    {10, MSG("Vaikeustaso")}, {11, "-----------"},       {13, MSG("Valitseppa vaikeustaso.")},
    {15, MSG("1. Helppo")},   {16, MSG("2. Keskitaso")}, {17, MSG("3. Vaikea")},
};

constexpr std::string_view kEsc = "\x1b";

void drawMenu(console::Console& con) {
  content::TitleBanner(con, content::BannerVariant::Launcher);
  con.setColor(7);
  content::printLines(con, kMenu);
}

}  // namespace

void DifficultyMenu(console::Console& con) {
  con.clearScreen();
  drawMenu(con);
  for (;;) {
    const console::Text key = con.pollKey();
    for (const content::DifficultyLevel& level : content::kDifficultyLevels) {
      if (key == level.key) con.runProgram(content::programFile(level));
    }
    // An empty poll or a key outside the table changes nothing: the loop polls again without
    // redrawing.
    if (key == kEsc) return;
  }
}

}  // namespace launcher
