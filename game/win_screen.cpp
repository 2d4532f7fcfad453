// The end of a won game: the congratulations with the inventory, and then
// either the thanks or a printed copy of the inventory.
#include "game/win_screen.h"

#include <string>
#include <string_view>

#include "content/credits.h"
#include "game/screens.h"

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

// Where a figure goes: the screen and the printer take it under the same
// rules, through their own pair of operations.
struct Output {
  void (console::Console::*text)(std::string_view, bool);
  void (console::Console::*number)(float, bool);
};
constexpr Output kScreen{&console::Console::printText, &console::Console::printNumber};
constexpr Output kPrinter{&console::Console::printerText, &console::Console::printerNumber};

// The label, the number and the unit if there is one, as one line.
void printFigure(console::Console& con, const Output& out, std::string_view label, float value,
                 std::string_view unit = {}) {
  (con.*out.text)(label, false);
  (con.*out.number)(value, unit.empty());
  if (!unit.empty()) (con.*out.text)(unit, true);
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
  for (const Figure& f : kScreenStocks) printFigure(con, kScreen, f.label, state.*f.field);
  con.printText("");
  printFigure(con, kScreen, "Rahnulia jäi pankkiin = "_cp, state.bank, unit);
  printFigure(con, kScreen, "Rahnulia jäi käteen   = "_cp, state.cash, "mk");
  con.printText("");
  con.printText("Jos jäit miinukselle jostakin olet suuri kusettaja!"_cp);
  printFigure(con, kScreen, "ilman (mahdollista) velkaa rahnulia jäi..."_cp, netCash, unit);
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
  con.printText("Julkaissut : " + std::string(content::credits::publisherName));
  con.printText("Tehnyt : " + std::string(content::credits::authorName));
  con.printText("");
  con.printText("Kopiontioikeudet : " + std::string(content::credits::authorName));
  con.endProgram();
}

void PrintedReport(console::Console& con, const GameState& state, float netCash) {
  const std::string year(content::credits::creditYear);
  con.printerText("");
  con.printerText("  Ossin grillikoju v1.5");
  con.printerText("  =-=-=-=-=-=-=-=-=-=-=");
  con.printerText("");
  con.printerText("  Julkaissut : " + std::string(content::credits::publisherName) + ", " + year +
                  ".");
  con.printerText("  Tehnyt : " + std::string(content::credits::authorName) + " " + year + ".");
  con.printerText("");
  for (const Figure& f : kPrintedStocks) printFigure(con, kPrinter, f.label, state.*f.field);
  con.printerText("");
  printFigure(con, kPrinter, "  Rahaa jäi käteen  = "_cp, state.cash, "mk");
  printFigure(con, kPrinter, "  Velkaa pankista   = ", state.bank, "mk");
  printFigure(con, kPrinter, "  Yhteensä = "_cp, netCash, "mk");
  con.printerText("");
  con.printerText("  Toivottavasti sinulla oli hauskaa!!!!!!!!!!");
  con.printerText("");
  con.printerText(std::string("Lähetä palautetta ja muuta postia osoitteeseen : "_cp) +
                  std::string(content::credits::feedbackAddress));
}

}  // namespace game
