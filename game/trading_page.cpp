#include "trading_page.h"

#include "banner.h"

namespace game {

void OpenTradingPage(console::Console& con, std::string_view heading, std::string_view underline,
                     PageColor color) {
  con.clearScreen();
  content::TitleBanner(con, content::BannerVariant::Game);
  if (color == PageColor::LightGrey) con.setColor(7);
  PrintLineAt(con, 10, heading);
  PrintLineAt(con, 11, underline);
}

void PrintLineAt(console::Console& con, int row, std::string_view text) {
  con.locate(row, 1);
  con.printText(text);
}

}  // namespace game
