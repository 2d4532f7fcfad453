// The sabotage that the neighbours noticed: the burning stand on the full
// screen, the police with their siren, and the end of the game.
#include "content/banner.h"
#include "content/picture.h"
#include "content/screen_lines.h"
#include "game/sabotage.h"
#include "game/screens.h"
#include "game/trading_page.h"

using namespace cp437::literals;

namespace game {

void ArrestSequence(console::Console& con, GameState&) {
  con.clearScreen();
  con.setScreenMode(console::ScreenMode::Graphics320x200);
  content::PictureLoader(con, "tuho");
  // The picture stays until a key, then for a moment more.
  while (con.pollKey().empty()) {
  }
  con.pause(4);

  con.clearScreen();
  con.setScreenMode(console::ScreenMode::Graphics640x480);
  openTradingPage(con, kSabotageHeading, kSabotageUnderline);
  content::printLines(
      con,
      {
          {13, "Palkkaamasi ammattitaitoinen pyromaani on lähtenyt MyRonaldsille, et tiedä"_cp},
          {14, "mitään mitä siellä tapahtuu ja yhtäkkiä poliisit kaartavat pihaasi..."_cp},
      });
  PoliceSiren(con);
  content::printLines(con, {
                               {15, ""},
                               {16, ""},
                               {17, "Poliisit tunkeutuvat kioskiisi ja pidättävät sinut !!!"_cp},
                               {18, "Siinä huomaa että rikos ei kannata."_cp},
                               {19, ""},
                               {20, "Peli on loppunut !"},
                           });
  con.pause(8);
  content::printLines(con, {{21, ""}});
  con.clearScreen();
  content::ClosingCredits(con, content::BannerVariant::Game);
}

}  // namespace game
