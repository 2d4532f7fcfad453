// From the status screen through one trading screen and back: the status
// panel that follows shows the change at once.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/screen_test.h"

using namespace cp437::literals;

namespace grilli::test {
namespace {

// A menu key pressed, or a line typed at a prompt.
struct Step {
  bool menuKey;
  std::string text;
};
Step key(std::string k) { return {true, std::move(k)}; }
Step typed(std::string line) { return {false, std::move(line)}; }

struct Play {
  // Becomes the test's name through the lambda at the end of the table, so it must be unique there
  // and hold only letters, digits and underscores, as gtest requires.
  const char* name;
  std::vector<Step> stepsActive;
  std::vector<Step> stepsDestroyed;         // empty: the same as while the competitor is active
  std::string label;                        // the panel line that changes
  // Numbers carry a sign column: a space when zero or more, a minus below zero. Ten hot dogs and
  // three bought read " 13"; a loan of 200 from an empty account reads "-200".
  std::string valueActive, valueDestroyed;  // its value after the change
  // What is left of 500 mk. The two differ only for condiment packs: three cost 15 mk while the
  // competitor is active (485) and 3 mk once it is destroyed (497).
  std::string cashActive, cashDestroyed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Play.
void PrintTo(const Play& c, std::ostream* os) { *os << c.name; }

void script(ScriptedPlatform& p, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.menuKey) {
      p.key(step.text, 0.5);
    } else {
      p.line(step.text);
    }
  }
  // With the steps used up, the status screen goes on waiting for a key; the limit lets the run
  // stop there, which the tests read as exhausted().
  p.idleLimit = 1;
}

// The text of the panel line that starts with `label`, from the status rows.
std::optional<std::string> panelLine(const console::Screen& screen, const std::string& label) {
  // The rows are UTF-8 and the label CP437. Converting first also makes the label's length right
  // in bytes, since ä takes two in the row.
  const std::string utf8 = cp437::toUtf8(label);
  for (int row = 10; row <= 22; ++row) {
    const std::string text = rowText(screen, row);
    // The value ends at the next double space, or with the row if there is none. The search starts
    // past the sign column, because the label's last space and a blank sign already make a double
    // space: from there, " 7.5" would be cut off whole.
    if (text.rfind(utf8, 0) == 0) return text.substr(0, text.find("  ", utf8.size() + 1));
  }
  return std::nullopt;
}

class TradingPlay : public testing::TestWithParam<Play> {};

TEST_P(TradingPlay, CompetitorActiveThroughTheGamesOwnLoop) {
  const Play& play = GetParam();
  ScriptedPlatform p;
  script(p, play.stepsActive);
  EXPECT_TRUE(
      runScripted(p, [](console::Console& con) { game::runGame(con, game::kKeski); }).exhausted());
  // Input left over would mean that the screens asked fewer questions than the steps answer.
  EXPECT_EQ(p.pendingEvents(), 0u);
  EXPECT_EQ(rowText(p.screen(), 10).rfind("MyRonaldsilla menee: ", 0), 0u);
  // A label that is not found gives an empty optional, which equals no string, so a missing line
  // fails here as well.
  EXPECT_EQ(panelLine(p.screen(), play.label), cp437::toUtf8(play.label) + play.valueActive);
  EXPECT_EQ(panelLine(p.screen(), "Rahnulia kädessä = "_cp.str()),
            "Rahnulia kädessä = " + play.cashActive);
}

TEST_P(TradingPlay, CompetitorDestroyedFromTheStatusScreen) {
  const Play& play = GetParam();
  ScriptedPlatform p;
  // Only the bank play has steps of its own; the others leave the list empty and reuse the active
  // ones.
  script(p, play.stepsDestroyed.empty() ? play.stepsActive : play.stepsDestroyed);
  GameState state = keskiState(kDestroyed);
  // Fixes the text that the weather line is compared with below.
  state.weather = "SELVÄ"_cp.str();
  EXPECT_TRUE(runScripted(p, [&](console::Console& con) {
                game::runScreens(con, state, game::toStatus());
              }).exhausted());
  EXPECT_EQ(p.pendingEvents(), 0u);
  EXPECT_EQ(panelLine(p.screen(), "Sää on: "_cp.str()), "Sää on: SELVÄ");
  // The competitor's line, found on row 10 in the other test, must be gone from the whole panel.
  EXPECT_FALSE(panelLine(p.screen(), "MyRonaldsilla menee: "));
  EXPECT_EQ(panelLine(p.screen(), play.label), cp437::toUtf8(play.label) + play.valueDestroyed);
  EXPECT_EQ(panelLine(p.screen(), "Rahnulia kädessä = "_cp.str()),
            "Rahnulia kädessä = " + play.cashDestroyed);
}

// keski starts with 500 mk, 0 in the bank, price 6 and 10 of each supply.
INSTANTIATE_TEST_SUITE_P(
    MenuKeys, TradingPlay,
    testing::Values(Play{"Key1Price",
                         {key("1"), typed("7.5")},
                         {},
                         "Nakin hinta = ",
                         " 7.5",
                         " 7.5",
                         " 500",
                         " 500"},
                    Play{"Key2HotDogs",
                         {key("2"), typed("3")},
                         {},
                         "Nakkeja jäljellä = "_cp.str(),
                         " 13",
                         " 13",
                         " 497",
                         " 497"},
                    Play{"Key2Twice",
                         {key("2"), typed("3"), key("2"), typed("4")},
                         {},
                         "Nakkeja jäljellä = "_cp.str(),
                         " 17",
                         " 17",
                         " 493",
                         " 493"},
                    Play{"Key3Colas",
                         {key("3"), typed("3")},
                         {},
                         "Ökä - cola = "_cp.str(),
                         " 13",
                         " 13",
                         " 497",
                         " 497"},
                    Play{"Key4CondimentPacks",
                         {key("4"), typed("3")},
                         {},
                         "Maustepakkauksia = ",
                         " 13",
                         " 13",
                         " 485",
                         " 497"},
                    Play{"Key5Napkins",
                         {key("5"), typed("3")},
                         {},
                         "Serviettejä = "_cp.str(),
                         " 13",
                         " 13",
                         " 497",
                         " 497"},
                    Play{"Key6IceCubes",
                         {key("6"), typed("3")},
                         {},
                         "Jäitä = "_cp.str(),
                         " 13",
                         " 13",
                         " 497",
                         " 497"},
                    // CompetitorDestroyed asks no question: the loan comes at once.
                    Play{"Key8Bank",
                         {key("8"), typed("e"), typed("200")},
                         {key("8"), typed("200")},
                         "Rahnulia pankissa = ",
                         "-200",
                         "-200",
                         " 700",
                         " 700"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace grilli::test
