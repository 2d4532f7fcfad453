#include "trading_page.h"

#include "banner.h"

namespace game {

void openTradingPage(console::Console& con, std::string_view heading, std::string_view underline,
                     PageColor color) {
  con.clearScreen();
  TitleBanner(con, BannerVariant::Game);
  if (color == PageColor::LightGrey) con.setColor(7);
  printLineAt(con, 10, heading);
  printLineAt(con, 11, underline);
}

void printLineAt(console::Console& con, int row, std::string_view text) {
  con.locate(row, 1);
  con.printText(text);
}

}  // namespace game
