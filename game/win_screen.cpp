// The end of a won game: the congratulations with the inventory, and then
// either the thanks or a printed copy of the inventory.
#include "game/win_screen.h"

#include <string>
#include <string_view>

#include "content/credits.h"
#include "game/screens.h"
#include "language/catalogue.h"

namespace game {

namespace {

using language::tr;

// A labelled figure of the inventory.
struct Figure {
  std::string_view label;
  float GameState::*field;
};

// TRANSLATORS: the win screen's inventory: each label exactly 40 characters,
// ending in "= ", so that the equals signs stand in one column.
constexpr Figure kScreenStocks[] = {
    {MSG("Nakkeja jäi jäljelle                  = "), &GameState::hotDogs},
    {MSG("Ökä - Colaa jäi jäljelle              = "), &GameState::colas},
    {MSG("Mauste pakkauksia jäi jäljelle        = "), &GameState::condimentPacks},
    {MSG("Serviettejä jäi jäljelle              = "), &GameState::napkins},
    {MSG("Jäitä jäi jäljelle                    = "), &GameState::iceCubes},
};

// The printed copy words some lines differently from the screen.
// TRANSLATORS: the printed report's inventory: each label exactly 42
// characters, two blanks first and "= " last ("jälelle" is the game's own
// spelling of "jäljelle", left over).
constexpr Figure kPrintedStocks[] = {
    {MSG("  Nakkeja jäi jälelle                   = "), &GameState::hotDogs},
    {MSG("  Ökä - Colaa jäi jäljelle              = "), &GameState::colas},
    {MSG("  Maustepaketteja jäi jäljelle          = "), &GameState::condimentPacks},
    {MSG("  Serviettejä jäi jäljelle              = "), &GameState::napkins},
    {MSG("  Jäitä jäi jäljelle                    = "), &GameState::iceCubes},
};

constexpr bool labelsOfWidth(const Figure (&figures)[5], std::size_t width) {
  for (const Figure& f : figures) {
    if (f.label.size() != width) return false;
  }
  return true;
}
static_assert(labelsOfWidth(kScreenStocks, 40) && labelsOfWidth(kPrintedStocks, 42));

// The unit after a sum of money, markka in every language; after the bank
// and net figures of the CompetitorDestroyed phase it closes with a full stop.
constexpr std::string_view kMarks = "mk";
constexpr std::string_view kMarksEnd = "mk.";

// TRANSLATORS: a prompt at row 19, after which the game adds "? " and the
// answer is typed: at most 75 characters, so that both fit on the row.
constexpr std::string_view kPrintQuestion =
    MSG("Paina numero ykköstä (1) jos haluat tulostaa listan. Muuten paina enteriä.");
constexpr std::string_view kPrinterNotice =
    MSG("Varmista että printterissäsi on virta ja paperia!");

// Where a figure goes: the screen and the printer take it under the same
// rules, through their own pair of operations.
struct Output {
  void (console::Console::*text)(std::string_view, bool);
  void (console::Console::*number)(float, bool);
};
constexpr Output kScreen{&console::Console::printText, &console::Console::printNumber};
constexpr Output kPrinter{&console::Console::printerText, &console::Console::printerNumber};

// The label, in the chosen language, the number and the unit if there is one,
// as one line.
void printFigure(console::Console& con, const Output& out, std::string_view label, float value,
                 std::string_view unit = {}) {
  (con.*out.text)(tr(label), false);
  (con.*out.number)(value, unit.empty());
  if (!unit.empty()) (con.*out.text)(unit, true);
}

void showInventory(console::Console& con, const GameState& state, float netCash) {
  // CompetitorDestroyed closes its bank and net figures with a full stop.
  const std::string_view unit = state.phase == GamePhase::CompetitorActive ? kMarks : kMarksEnd;
  con.clearScreen();
  con.printText(tr(MSG("                 !-! ONNITTELUT !-!")));
  con.printText("");
  // The amount is the goal, not what the player holds.
  con.printText(tr(MSG("   Olet tienannut 1500 markkaa!!!!! ")));
  con.printText("");
  con.printText(tr(MSG("                <<Inventaario>> ")));
  con.printText("");
  for (const Figure& f : kScreenStocks) printFigure(con, kScreen, f.label, state.*f.field);
  con.printText("");
  // TRANSLATORS: the money left in the bank and in hand, their equals signs
  // one over the other.
  printFigure(con, kScreen, MSG("Rahnulia jäi pankkiin = "), state.bank, unit);
  printFigure(con, kScreen, MSG("Rahnulia jäi käteen   = "), state.cash, kMarks);
  con.printText("");
  // TRANSLATORS: "kusettaja" is a crude word for a cheat or swindler.
  con.printText(tr(MSG("Jos jäit miinukselle jostakin olet suuri kusettaja!")));
  // TRANSLATORS: the cash less the bank figure follows, then "mk": at most 63
  // characters.
  printFigure(con, kScreen, MSG("ilman (mahdollista) velkaa rahnulia jäi..."), netCash, unit);
  con.printText("");
}

// Shown before the printing starts: the only precaution the game takes.
[[noreturn]] void printPath(console::Console& con, const GameState& state, float netCash) {
  con.clearScreen();
  con.printText("");
  con.printText(tr(kPrinterNotice));
  while (con.pollKey().empty()) {
  }
  PrintedReport(con, state, netCash);
  con.endProgram();
}

}  // namespace

void WinScreen(console::Console& con, GameState& state) {
  const float netCash = state.cash - state.bank;
  showInventory(con, state, netCash);
  if (con.inputText(tr(kPrintQuestion)) == "1") printPath(con, state, netCash);
  ThanksScreen(con);
}

void ThanksScreen(console::Console& con) {
  con.clearScreen();
  con.printText(tr(MSG("Kiitos kun pelasit Ossin Grillikoju v1.5-peliä.")));
  con.printText("");
  con.printText(std::string(tr(MSG("Julkaissut : "))) +
                std::string(content::credits::publisherName));
  con.printText(std::string(tr(MSG("Tehnyt : "))) + std::string(content::credits::authorName));
  con.printText("");
  con.printText(std::string(tr(MSG("Kopiontioikeudet : "))) +
                std::string(content::credits::authorName));
  con.endProgram();
}

void PrintedReport(console::Console& con, const GameState& state, float netCash) {
  const std::string year(content::credits::creditYear);
  const auto label = [](std::string_view text) { return std::string(tr(text)); };
  con.printerText("");
  con.printerText("  Ossin grillikoju v1.5");
  con.printerText("  =-=-=-=-=-=-=-=-=-=-=");
  con.printerText("");
  con.printerText(label(MSG("  Julkaissut : ")) + std::string(content::credits::publisherName) +
                  ", " + year + ".");
  con.printerText(label(MSG("  Tehnyt : ")) + std::string(content::credits::authorName) + " " +
                  year + ".");
  con.printerText("");
  for (const Figure& f : kPrintedStocks) printFigure(con, kPrinter, f.label, state.*f.field);
  con.printerText("");
  // TRANSLATORS: the printed report's money, the first two equals signs one
  // over the other.
  printFigure(con, kPrinter, MSG("  Rahaa jäi käteen  = "), state.cash, kMarks);
  printFigure(con, kPrinter, MSG("  Velkaa pankista   = "), state.bank, kMarks);
  printFigure(con, kPrinter, MSG("  Yhteensä = "), netCash, kMarks);
  con.printerText("");
  con.printerText(label(MSG("  Toivottavasti sinulla oli hauskaa!!!!!!!!!!")));
  con.printerText("");
  con.printerText(label(MSG("Lähetä palautetta ja muuta postia osoitteeseen : ")) +
                  std::string(content::credits::feedbackAddress));
}

}  // namespace game
