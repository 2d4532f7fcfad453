// The hub of the game: the banner, the menu, the state of the business and
// the key loop that picks the next screen.
#include <array>
#include <string_view>

#include "console/console.h"
#include "content/banner.h"
#include "game/forecast_texts.h"
#include "game/screens.h"
#include "language/catalogue.h"

namespace game {

namespace {

constexpr int kMenuColumn = 45;
constexpr int kMenuFirstRow = 10;

// TRANSLATORS: the menu of the status screen, from column 45: at most 36
// characters a line.
constexpr std::string_view kMenuLines[] = {
    MSG("1. Vaihdat nakkien hintaa"),
    MSG("2. Ostat nakkeja"),
    MSG("3. Ostat Ökä - Colaa"),
    MSG("4. Ostat maustepakkauksia"),
    MSG("5. Ostat Ossin snakari-serviettejä"),
    MSG("6. Osta jäitä"),
    MSG("7. Sabotaasi"),
    MSG("8. Mene pankkiin"),
    MSG("9. Odota asiakkaita"),
};

// A draw value of 1 to 5 picks the text at index value - 1.
using DrawTexts = std::array<std::string_view, 5>;
constexpr DrawTexts kMoods = {forecast::kNicely, forecast::kSoSo, forecast::kSplendidly,
                              forecast::kRatherBadly, forecast::kDownTheDrain};
constexpr DrawTexts kWeathers = {forecast::kClear, forecast::kRainy, forecast::kSunny,
                                 forecast::kStormy, forecast::kUnbelievable};

// One line of the status panel: a text field, a number field, or the label
// alone. Row 0 means the line is not shown in that phase.
struct PanelLine {
  int rowActive;
  int rowDestroyed;
  std::string_view label;
  std::string GameState::*text = nullptr;
  float GameState::*number = nullptr;
};

// TRANSLATORS: the status panel, from column 1 beside the menu at column 45:
// each label with its figure (up to 14 characters, as "-1.234568E+07 ")
// or its mood or weather must end by column 43.
constexpr PanelLine kPanel[] = {
    {10, 0, MSG("MyRonaldsilla menee: "), &GameState::competitorMood},
    {11, 10, MSG("Sää on: "), &GameState::weather},
    {12, 11, MSG("Rahnulia kädessä = "), nullptr, &GameState::cash},
    {13, 12, MSG("Rahnulia pankissa = "), nullptr, &GameState::bank},
    {14, 13, MSG("Nakin hinta = "), nullptr, &GameState::hotDogPrice},
    {16, 15, MSG("TAVARAA:")},
    {18, 17, MSG("Nakkeja jäljellä = "), nullptr, &GameState::hotDogs},
    {19, 18, MSG("Jäitä = "), nullptr, &GameState::iceCubes},
    {20, 19, MSG("Maustepakkauksia = "), nullptr, &GameState::condimentPacks},
    {21, 20, MSG("Serviettejä = "), nullptr, &GameState::napkins},
    {22, 21, MSG("Ökä - cola = "), nullptr, &GameState::colas},
};

constexpr int kPromptRow = 21;
// TRANSLATORS: the menu's prompt at row 21, column 45: at most 36 characters.
constexpr std::string_view kPrompt = MSG("Valintasi");

// The menu keys and where each leads in the two phases.
struct MenuChoice {
  char key;
  Next whileActive;
  Next afterDestruction;
};

constexpr Next purchase(Supply supply) { return {ScreenId::Purchase, false, supply}; }

constexpr MenuChoice kChoices[] = {
    {'1', {ScreenId::Price}, {ScreenId::Price}},
    {'2', purchase(Supply::HotDogs), purchase(Supply::HotDogs)},
    {'3', purchase(Supply::Colas), purchase(Supply::Colas)},
    {'4', purchase(Supply::CondimentPacks), purchase(Supply::CondimentPacks)},
    {'5', purchase(Supply::Napkins), purchase(Supply::Napkins)},
    {'6', purchase(Supply::IceCubes), purchase(Supply::IceCubes)},
    {'7', {ScreenId::Sabotage}, {ScreenId::NoMatches}},
    {'8', {ScreenId::Bank}, {ScreenId::Bank}},
    {'9', {ScreenId::Day}, {ScreenId::Day}},
    {'\x1b', {ScreenId::Credits}, {ScreenId::Credits}},
};

// Reseeds from the clock and draws a value of 0 to 5; 0 keeps the old text.
void drawInto(console::Console& con, std::string& field, const DrawTexts& texts) {
  con.reseed(con.clock());
  const float r = con.random();
  const auto n = console::roundHalfEven(r * 5.0f);
  if (n >= 1 && n <= 5) field = texts[static_cast<std::size_t>(n - 1)];
}

// Polls until a menu key arrives; every pass shows the prompt again.
Next menuLoop(console::Console& con, GamePhase phase) {
  for (;;) {
    const console::Text menuKey = con.pollKey();
    con.locate(kPromptRow, kMenuColumn);
    con.printText(language::tr(kPrompt));
    if (menuKey.size() != 1) continue;
    for (const MenuChoice& choice : kChoices) {
      if (menuKey[0] == choice.key) {
        return phase == GamePhase::CompetitorActive ? choice.whileActive : choice.afterDestruction;
      }
    }
  }
}

void MenuPanel(console::Console& con) {
  con.locate(kMenuFirstRow, kMenuColumn);
  con.setColor(7);
  int row = kMenuFirstRow;
  for (std::string_view line : kMenuLines) {
    con.locate(row++, kMenuColumn);
    con.printText(language::tr(line));
  }
}

void StatusPanel(console::Console& con, const GameState& state, GamePhase phase) {
  for (const PanelLine& line : kPanel) {
    const int row = phase == GamePhase::CompetitorActive ? line.rowActive : line.rowDestroyed;
    if (row == 0) continue;
    con.locate(row, 1);
    const std::string_view label = language::tr(line.label);
    if (line.text) {
      // The mood and the weather are stored as the game's own texts.
      con.printText(label, false);
      con.printText(language::tr(state.*line.text));
    } else if (line.number) {
      con.printText(label, false);
      con.printNumber(state.*line.number);
    } else {
      con.printText(label);
    }
  }
}

}  // namespace

Next StatusScreen(console::Console& con, GameState& state, bool withDraw) {
  con.clearScreen();
  content::TitleBanner(con, content::BannerVariant::Game);
  MenuPanel(con);
  con.setColor(7);
  con.locate(10, 1);
  // The competitor's fortunes and the weather change only while it exists.
  if (withDraw && state.phase == GamePhase::CompetitorActive) {
    drawInto(con, state.competitorMood, kMoods);
    drawInto(con, state.weather, kWeathers);
  }
  StatusPanel(con, state, state.phase);
  return menuLoop(con, state.phase);
}

}  // namespace game
