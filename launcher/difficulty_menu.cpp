#include <string_view>

#include "banner.h"
#include "launcher.h"
#include "screen_lines.h"

namespace launcher {

namespace {

constexpr content::ScreenLine kMenu[] = {
    {10, "Vaikeustaso"}, {11, "-----------"},  {13, "Valitseppa vaikeustaso."},
    {15, "1. Helppo"},   {16, "2. Keskitaso"}, {17, "3. Vaikea"},
};

struct Level {
  std::string_view key;
  std::string_view program;
};

// The three game programs differ only in their starting cash: 750, 500 and
// 250 mk.
constexpr Level kLevels[] = {
    {"1", "helppo.PEL"},
    {"2", "keski.PEL"},
    {"3", "vaikea.PEL"},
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
    for (const Level& level : kLevels) {
      if (key == level.key) con.runProgram(level.program);
    }
    if (key == kEsc) return;
  }
}

}  // namespace launcher
