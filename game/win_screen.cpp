// The end of a won game: the congratulations with the inventory, and then
// either the thanks or a printed copy of the inventory.
#include "win_screen.h"

#include <string>
#include <string_view>

#include "credits.h"
#include "screens.h"

using namespace cp437::literals;

namespace game {

namespace {

// A labelled figure of the inventory.
struct Figure {
  std::string_view label;
  float GameState::*field;
};

constexpr Figure kScreenStocks[] = {
    {"Nakkeja jäi jäljelle                  = "_cp, &GameState::hotDogs},
    {"Ökä - Colaa jäi jäljelle              = "_cp, &GameState::colas},
    {"Mauste pakkauksia jäi jäljelle        = "_cp, &GameState::condimentPacks},
    {"Serviettejä jäi jäljelle              = "_cp, &GameState::napkins},
    {"Jäitä jäi jäljelle                    = "_cp, &GameState::iceCubes},
};

// The printed copy words some lines differently from the screen.
constexpr Figure kPrintedStocks[] = {
    {"  Nakkeja jäi jälelle                   = "_cp, &GameState::hotDogs},
    {"  Ökä - Colaa jäi jäljelle              = "_cp, &GameState::colas},
    {"  Maustepaketteja jäi jäljelle          = "_cp, &GameState::condimentPacks},
    {"  Serviettejä jäi jäljelle              = "_cp, &GameState::napkins},
    {"  Jäitä jäi jäljelle                    = "_cp, &GameState::iceCubes},
};

constexpr bool labelsOfWidth(const Figure (&figures)[5], std::size_t width) {
  for (const Figure& f : figures) {
    if (f.label.size() != width) return false;
  }
  return true;
}
static_assert(labelsOfWidth(kScreenStocks, 40) && labelsOfWidth(kPrintedStocks, 42));

constexpr auto kPrintQuestion =
    "Paina numero ykköstä (1) jos haluat tulostaa listan. Muuten paina enteriä."_cp;
constexpr auto kPrinterNotice = "Varmista että printterissäsi on virta ja paperia!"_cp;

void printFigure(console::Console& con, std::string_view label, float value,
                 std::string_view unit = {}) {
  con.printText(label, false);
  if (unit.empty()) {
    con.printNumber(value);
    return;
  }
  con.printNumber(value, false);
  con.printText(unit);
}

void printerFigure(console::Console& con, std::string_view label, float value,
                   std::string_view unit = {}) {
  con.printerText(label, false);
  if (unit.empty()) {
    con.printerNumber(value);
    return;
  }
  con.printerNumber(value, false);
  con.printerText(unit);
}

void showInventory(console::Console& con, const GameState& state, float netCash) {
  // CompetitorDestroyed closes its bank and net figures with a full stop.
  const std::string_view unit = state.phase == GamePhase::CompetitorActive ? "mk" : "mk.";
  con.clearScreen();
  con.printText("                 !-! ONNITTELUT !-!");
  con.printText("");
  // The amount is the goal, not what the player holds.
  con.printText("   Olet tienannut 1500 markkaa!!!!! ");
  con.printText("");
  con.printText("                <<Inventaario>> ");
  con.printText("");
  for (const Figure& f : kScreenStocks) printFigure(con, f.label, state.*f.field);
  con.printText("");
  printFigure(con, "Rahnulia jäi pankkiin = "_cp, state.bank, unit);
  printFigure(con, "Rahnulia jäi käteen   = "_cp, state.cash, "mk");
  con.printText("");
  con.printText("Jos jäit miinukselle jostakin olet suuri kusettaja!"_cp);
  printFigure(con, "ilman (mahdollista) velkaa rahnulia jäi..."_cp, netCash, unit);
  con.printText("");
}

// Shown before the printing starts: the only precaution the game takes.
[[noreturn]] void printPath(console::Console& con, const GameState& state, float netCash) {
  con.clearScreen();
  con.printText("");
  con.printText(kPrinterNotice);
  while (con.pollKey().empty()) {
  }
  PrintedReport(con, state, netCash);
  con.endProgram();
}

}  // namespace

void WinScreen(console::Console& con, GameState& state) {
  const float netCash = state.cash - state.bank;
  showInventory(con, state, netCash);
  if (con.inputText(kPrintQuestion) == "1") printPath(con, state, netCash);
  ThanksScreen(con);
}

void ThanksScreen(console::Console& con) {
  con.clearScreen();
  con.printText("Kiitos kun pelasit Ossin Grillikoju v1.5-peliä."_cp);
  con.printText("");
  con.printText("Julkaissut : " + std::string(credits::publisherName));
  con.printText("Tehnyt : " + std::string(credits::authorName));
  con.printText("");
  con.printText("Kopiontioikeudet : " + std::string(credits::authorName));
  con.endProgram();
}

void PrintedReport(console::Console& con, const GameState& state, float netCash) {
  const std::string year(credits::creditYear);
  con.printerText("");
  con.printerText("  Ossin grillikoju v1.5");
  con.printerText("  =-=-=-=-=-=-=-=-=-=-=");
  con.printerText("");
  con.printerText("  Julkaissut : " + std::string(credits::publisherName) + ", " + year + ".");
  con.printerText("  Tehnyt : " + std::string(credits::authorName) + " " + year + ".");
  con.printerText("");
  for (const Figure& f : kPrintedStocks) printerFigure(con, f.label, state.*f.field);
  con.printerText("");
  printerFigure(con, "  Rahaa jäi käteen  = "_cp, state.cash, "mk");
  printerFigure(con, "  Velkaa pankista   = ", state.bank, "mk");
  printerFigure(con, "  Yhteensä = "_cp, netCash, "mk");
  con.printerText("");
  con.printerText("  Toivottavasti sinulla oli hauskaa!!!!!!!!!!");
  con.printerText("");
  con.printerText(std::string("Lähetä palautetta ja muuta postia osoitteeseen : "_cp) +
                  std::string(credits::feedbackAddress));
}

}  // namespace game
