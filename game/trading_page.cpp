#include "game/trading_page.h"

#include "content/banner.h"
#include "content/screen_lines.h"

namespace game {

void openTradingPage(console::Console& con, std::string_view heading, std::string_view underline,
                     PageColor color) {
  con.clearScreen();
  content::TitleBanner(con, content::BannerVariant::Game);
  // This has to follow the banner, which leaves its own colour set.
  if (color == PageColor::LightGrey) con.setColor(7);
  // The underline keeps its length in every language, as a part of the page.
  content::printLines(con, {{10, heading}, {11, underline}});
}

}  // namespace game
