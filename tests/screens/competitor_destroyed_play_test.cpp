// A whole game into the competitor's fall and through every menu key of the
// CompetitorDestroyed phase: each key reaches that phase's screen, and each
// leads back to that phase's status screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

using console::Screen;

// At this clock the menu's two draws and the sabotage's draw give an
// attempt that the neighbours do not notice (r = 0.624), under a sunny sky.
constexpr double kClockNotNoticed = 12 * 3600.0 + 3.5;

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Columns `from` to `to` of a row, as UTF-8 with trailing blanks removed.
std::string columns(const Screen& s, int row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col) text += cp437::glyphUtf8(s.at(row, col).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
std::string leftPart(const Screen& s, int row) { return columns(s, row, 1, 44); }

// Which screen a frame shows, by the texts that only that screen has; empty
// for a frame in between.
std::string screenName(const Screen& s) {
  if (s.mode != console::ScreenMode::Text) return "";
  const std::string row1 = rowText(s, 1), row10 = rowText(s, 10), row13 = rowText(s, 13);
  if (columns(s, 21, 45, 80) == "Valintasi") {
    return startsWith(row10, "MyRonaldsilla menee: ") ? "status A" : "status B";
  }
  if (row10 == "Sabotaasi") {
    if (startsWith(row13, "Noniin")) return "offer";
    if (startsWith(row13, "Jihuu")) return "success";
    if (startsWith(row13, "Haluaisit")) return "no matches";
  }
  if (row10 == "Pankki" && startsWith(row13, "Sinulla on ")) {
    return row13.ends_with(" velkaa .") ? "bank B" : "bank A";
  }
  if (row10 == "Nakkien hinta") return "price";
  if (startsWith(row10, "Osta nakkeja")) return "hot dogs";
  if (startsWith(row10, "Osta Ökä")) return "colas";
  if (startsWith(row10, "Tilaa maustepakkauksia")) return "condiment packs";
  if (startsWith(row10, "Ostat Ossin")) return "napkins";
  if (startsWith(row10, "Osta jäitä")) return "ice";
  if (row1 == "               NAKKIEN MYYNIN VALVONTA") return "day";
  if (startsWith(row1, "Tehnyt")) return "credits";
  return "";
}

// The screens in the order they were shown, each once per visit.
std::vector<std::string> visits(const std::vector<Screen>& frames) {
  std::vector<std::string> names;
  for (const Screen& s : frames) {
    const std::string name = screenName(s);
    if (!name.empty() && (names.empty() || names.back() != name)) names.push_back(name);
  }
  return names;
}

const Screen* lastFrame(const std::vector<Screen>& frames, const std::string& name) {
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (screenName(*it) == name) return &*it;
  }
  return nullptr;
}

// The value after the label on a status panel row, trailing blank removed.
std::string panelValue(const Screen& s, const std::string& label) {
  for (int row = 10; row <= 22; ++row) {
    const std::string text = leftPart(s, row);
    if (startsWith(text, label)) return text.substr(label.size());
  }
  return "(no " + label + ")";
}

TEST(CompetitorDestroyedPlay, EveryMenuKeyAfterTheCompetitorsFall) {
  ScriptedPlatform p(kClockNotNoticed);
  p.recordFrames = true;
  p.key("7", 0.5).line("k");
  // After the pauses of the attempt (10) and of the success (3).
  p.key("1", 15).line("7");
  for (const char* supplyKey : {"2", "3", "4", "5", "6"}) p.key(supplyKey, 0.5).line("1");
  // The joke screen's pause runs out, and "7" at the menu brings it back;
  // then "8" ends its pause and, already waiting, opens the bank at once.
  p.key("7", 0.5).key("7", 11).key("8", 0.5).line("100");
  p.key("8", 0.5).line("0");
  p.key("9", 0.5).key("x", 0.5);
  p.key(grilli::test::esc(), 0.5);

  const auto run = runScripted(p, [](console::Console& con) { game::runGame(con, game::kKeski); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(p.pendingEvents(), 0u);

  // clang-format off
  const std::vector<std::string> expected = {
      "status A", "offer", "success",
      "status B", "price",
      "status B", "hot dogs",
      "status B", "colas",
      "status B", "condiment packs",
      "status B", "napkins",
      "status B", "ice",
      "status B", "no matches",
      "status B", "no matches", "bank B",
      "status B", "bank B",
      "status B", "day",
      "status B", "credits",
  };
  // clang-format on
  EXPECT_EQ(visits(p.frames), expected);

  // No animation before a day without the competitor.
  EXPECT_TRUE(p.commands.empty());

  // The weather drawn at the start stays for the rest of the game.
  const Screen* first = nullptr;
  for (const Screen& s : p.frames) {
    if (screenName(s) == "status A") {
      first = &s;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  const std::string weather = leftPart(*first, 11);
  for (const Screen& s : p.frames) {
    if (screenName(s) == "status B") {
      EXPECT_EQ(leftPart(s, 10), weather);
    }
  }

  // The CompetitorDestroyed variants of the purchase screens.
  const Screen* colas = lastFrame(p.frames, "colas");
  const Screen* packs = lastFrame(p.frames, "condiment packs");
  ASSERT_TRUE(colas && packs);
  EXPECT_EQ(rowText(*colas, 11), std::string(10, '-'));
  EXPECT_NE(rowText(*packs, 14).find("(1mk)"), std::string::npos);

  // The figures after the day: keski's 500, less 100 for the attempt and 5
  // for one of each supply at 1 mk, the loan taken and collected again, then
  // the day's customers at the price of 7.
  const Screen* day = lastFrame(p.frames, "day");
  const Screen* last = lastFrame(p.frames, "status B");
  ASSERT_TRUE(day && last);
  ASSERT_TRUE(startsWith(rowText(*day, 4), "Asiakkaita:  "));
  const int customers = std::stoi(rowText(*day, 4).substr(13));
  EXPECT_EQ(panelValue(*last, "Rahnulia kädessä = "), " " + std::to_string(395 + 7 * customers));
  EXPECT_EQ(panelValue(*last, "Rahnulia pankissa = "), " 0");
  EXPECT_EQ(panelValue(*last, "Nakin hinta = "), " 7");
  const int left = 11 - customers;
  const std::string stock = (left < 0 ? "" : " ") + std::to_string(left);
  for (const char* label : {"Nakkeja jäljellä = ", "Jäitä = ", "Maustepakkauksia = ",
                            "Serviettejä = ", "Ökä - cola = "}) {
    EXPECT_EQ(panelValue(*last, label), stock) << label;
  }
}

}  // namespace
}  // namespace grilli::test
