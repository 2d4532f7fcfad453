#include <string>
#include <string_view>
#include <vector>

#include "content/credits.h"
#include "language/catalogue.h"
#include "launcher/launcher.h"

namespace launcher {

namespace {

// The rules in the chosen language, rows 1 to 19, one line each.
std::vector<std::string> rules() {
  using language::tr;
  const auto line = [](std::string_view text) { return std::string(tr(text)); };
  return {
      // TRANSLATORS: the rules of the game on the launcher's first screen, one
      // line a row, each at most 80 characters with its setting.
      line(MSG("Ossin Grillikoju v1.5 Tehnyt : ")) +
          std::string(content::credits::instructionCredit),
      "",
      line(MSG("Ossin Grillikojussa tehtävänäsi on päästä maagiseen 1500mk : n rajaan.")),
      line(MSG("Aloitus summasi on vaikeustasosta riippuen 250-750mk kädessä.")),
      line(MSG("Pankista voi ottaa lainaa, mutta seuraavan kerran kun asioit pankissa maksu")),
      line(MSG("peritään automaattisesti joten sinulla pitää siis olla rahat.")),
      line(MSG("Sabotaasi on asiallinen jos kilpailijasi varastaa sinun mielestäsi")),
      line(MSG("liikaa asiakkaitasi, kiinnijäämisen mahdollisuus on 50%.")),
      line(MSG("Yksi nakki tyydyttää yhden asiakkaan ruokahalun. Muuta tarvittavaa :")),
      "",
      line(MSG(" - jäitä")),
      line(MSG(" - serviettejä")),
      line(MSG(" - nakkeja")),
      line(MSG(" - maustepakkauksia")),
      line(MSG(" - Ökä - Colaa")),
      "",
      "",
      line(MSG("Lähetä kommentit ja bugi-ilmoitukset osoitteeseen : ")) +
          std::string(content::credits::feedbackAddress),
      line(MSG("Myös muu posti on tervetullutta.")),
  };
}

}  // namespace

void InstructionScreen(console::Console& con) {
  for (const std::string& line : rules()) con.printText(line);
  // Any key leaves the rules; which key it was does not matter.
  while (con.pollKey().empty()) {
  }
}

}  // namespace launcher
