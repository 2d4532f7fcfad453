/*
 * Prints a fixed table of lines and holds it on screen until a key comes. Text with Finnish
 * letters goes through the `_cp` literal first, while the credit constants are appended as they
 * are.
 */
#include <string>
#include <string_view>

#include "content/credits.h"
#include "launcher/launcher.h"

using namespace cp437::literals;

namespace launcher {

namespace {

// Rows 1 to 19, one line each, in the colour the console starts with.
const std::string kRules[] = {
    "Ossin Grillikoju v1.5 Tehnyt : "_cp.str() + std::string(content::credits::instructionCredit),
    "",
    "Ossin Grillikojussa tehtävänäsi on päästä maagiseen 1500mk : n rajaan."_cp.str(),
    "Aloitus summasi on vaikeustasosta riippuen 250-750mk kädessä."_cp.str(),
    "Pankista voi ottaa lainaa, mutta seuraavan kerran kun asioit pankissa maksu"_cp.str(),
    "peritään automaattisesti joten sinulla pitää siis olla rahat."_cp.str(),
    "Sabotaasi on asiallinen jos kilpailijasi varastaa sinun mielestäsi"_cp.str(),
    "liikaa asiakkaitasi, kiinnijäämisen mahdollisuus on 50%."_cp.str(),
    "Yksi nakki tyydyttää yhden asiakkaan ruokahalun. Muuta tarvittavaa :"_cp.str(),
    "",
    " - jäitä"_cp.str(),
    " - serviettejä"_cp.str(),
    " - nakkeja"_cp.str(),
    " - maustepakkauksia"_cp.str(),
    " - Ökä - Colaa"_cp.str(),
    "",
    "",
    "Lähetä kommentit ja bugi-ilmoitukset osoitteeseen : "_cp.str() +
        std::string(content::credits::feedbackAddress),
    "Myös muu posti on tervetullutta."_cp.str(),
};

}  // namespace

void InstructionScreen(console::Console& con) {
  // Neither the position nor the colour is set here, so the caller must have cleared the screen.
  // Empty entries are printed too, as blank rows: the 19 entries end on row 19, which fits 25 rows
  // without scrolling.
  for (const std::string& line : kRules) con.printText(line);
  // Any key leaves the rules; which key it was does not matter.
  while (con.pollKey().empty()) {
  }
}

}  // namespace launcher
