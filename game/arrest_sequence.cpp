// The sabotage that the neighbours noticed: the burning stand on the full
// screen, the police with their siren, and the end of the game.
#include "content/banner.h"
#include "content/picture.h"
#include "content/screen_lines.h"
#include "game/sabotage.h"
#include "game/screens.h"
#include "game/trading_page.h"
#include "language/message.h"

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
          {13, MSG("Palkkaamasi ammattitaitoinen pyromaani on lähtenyt MyRonaldsille, et tiedä")},
          {14, MSG("mitään mitä siellä tapahtuu ja yhtäkkiä poliisit kaartavat pihaasi...")},
      });
  PoliceSiren(con);
  content::printLines(con, {
                               {15, ""},
                               {16, ""},
                               {17, MSG("Poliisit tunkeutuvat kioskiisi ja pidättävät sinut !!!")},
                               {18, MSG("Siinä huomaa että rikos ei kannata.")},
                               {19, ""},
                               {20, MSG("Peli on loppunut !")},
                           });
  con.pause(8);
  content::printLines(con, {{21, ""}});
  con.clearScreen();
  content::ClosingCredits(con, content::BannerVariant::Game);
}

}  // namespace game
