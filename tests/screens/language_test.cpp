// The game in English: every golden play again in English against its own
// snapshot in tests/golden/en/, and in every language beside Finnish every
// screen of every play and walk laid out where its Finnish screen stands and
// nothing of the Finnish left on its screens; the English report on the
// printer, and the answers English takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "language/catalogue_table.h"
#include "language/language.h"
#include "tests/screens/golden_plays.h"
#include "tests/screens/trading_visit.h"
#include "tests/support/screen_test.h"
#include "tests/support/selected_language.h"

namespace grilli::test {
namespace {

using console::Screen;

TEST(EnglishScreens, EachGoldenPlayGivesItsSnapshotInBothLanguages) {
  for (const GoldenPlay& play : goldenPlays()) {
    SCOPED_TRACE(std::string(play.name));
    // In Finnish the play is the one its screen test scripts.
    expectGolden(std::string(play.name), snapshot(play.play().golden));
    const SelectedLanguage english("en");
    expectGolden("en/" + std::string(play.name), snapshot(play.play().golden));
  }
}

// A run of text on a row: cells of one colour, where a single blank between
// two of them joins them; two blanks or a change of colour part them.
struct Segment {
  int start;
  int end;
  int color;
};

std::vector<Segment> segments(const Screen& s, int row) {
  std::vector<Segment> out;
  const auto blank = [&](int col) { return cp437::showsBlank(s.at(row, col).ch); };
  for (int col = 1; col <= console::kCols; ++col) {
    if (blank(col)) continue;
    const int color = s.at(row, col).color;
    const bool joins = !out.empty() && out.back().color == color &&
                       (out.back().end == col - 1 || (out.back().end == col - 2 && blank(col - 1)));
    if (joins) {
      out.back().end = col;
    } else {
      out.push_back({col, col, color});
    }
  }
  return out;
}

// The columns of `ch` on a row, left to right.
std::vector<int> columnsOf(const Screen& s, int row, char ch) {
  std::vector<int> cols;
  for (int col = 1; col <= console::kCols; ++col) {
    if (s.at(row, col).ch == static_cast<std::uint8_t>(ch)) cols.push_back(col);
  }
  return cols;
}

std::string rows(const Screen& fi, const Screen& en, int row) {
  return "\n  fi " + std::to_string(row) + ": " + rowText(fi, row) + "\n  en " +
         std::to_string(row) + ": " + rowText(en, row);
}

// Where the English screen does not stand as its Finnish screen does, one
// line each; empty when it fits. The Finnish screen is the layout: the same
// rows hold text (nothing wraps, scrolls or goes missing), a row has as many
// runs of text in the same colours and starts where it starts, runs that
// stand in one column over several rows stand in one column in English too,
// and so do their equals signs and colons.
std::vector<std::string> misfits(const Screen& fi, const Screen& en) {
  std::vector<std::string> found;
  if (fi.mode != en.mode) return {"another screen mode"};
  if (fi.mode != console::ScreenMode::Text) {
    if (fi.video != en.video || fi.dac != en.dac) found.emplace_back("another picture");
    return found;
  }
  if (fi.cursorRow != en.cursorRow) {
    found.push_back("the cursor on row " + std::to_string(en.cursorRow) + ", not " +
                    std::to_string(fi.cursorRow));
  }
  std::vector<std::vector<Segment>> fiRows(console::kRows + 2), enRows(console::kRows + 2);
  for (int row = 1; row <= console::kRows; ++row) {
    fiRows[row] = segments(fi, row);
    enRows[row] = segments(en, row);
    const auto& f = fiRows[row];
    const auto& e = enRows[row];
    if (f.size() != e.size()) {
      found.push_back(std::to_string(e.size()) + " runs of text, not " + std::to_string(f.size()) +
                      rows(fi, en, row));
      continue;
    }
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (f[i].color != e[i].color) found.push_back("another colour" + rows(fi, en, row));
    }
    if (!f.empty() && f[0].start != e[0].start)
      found.push_back("another start" + rows(fi, en, row));
  }
  for (int row = 1; row < console::kRows; ++row) {
    const auto& f = fiRows[row];
    const auto& fNext = fiRows[row + 1];
    if (f.size() != enRows[row].size() || fNext.size() != enRows[row + 1].size()) continue;
    for (std::size_t i = 0; i < f.size(); ++i) {
      for (std::size_t k = 0; k < fNext.size(); ++k) {
        if (f[i].start == fNext[k].start && enRows[row][i].start != enRows[row + 1][k].start) {
          found.push_back("a column of text broken" + rows(fi, en, row) + rows(fi, en, row + 1));
        }
      }
    }
    for (const char ch : {'=', ':'}) {
      const auto fCols = columnsOf(fi, row, ch), fColsNext = columnsOf(fi, row + 1, ch);
      const auto eCols = columnsOf(en, row, ch), eColsNext = columnsOf(en, row + 1, ch);
      for (std::size_t i = 0; i < fCols.size(); ++i) {
        for (std::size_t k = 0; k < fColsNext.size(); ++k) {
          if (fCols[i] != fColsNext[k]) continue;
          if (i >= eCols.size() || k >= eColsNext.size() || eCols[i] != eColsNext[k]) {
            found.push_back(std::string("the ") + ch + " signs out of line" + rows(fi, en, row) +
                            rows(fi, en, row + 1));
          }
        }
      }
    }
  }
  return found;
}

// The languages beside Finnish, the game's own.
std::vector<std::string_view> translations() {
  std::vector<std::string_view> codes;
  for (std::string_view code : language::codes()) {
    if (code != language::kSourceCode) codes.push_back(code);
  }
  return codes;
}

// Plays `play` in Finnish and in `code` and compares each frame of `code`
// with the Finnish frame it stands for.
void expectFits(std::string_view code, std::string_view name, Played (*play)()) {
  SCOPED_TRACE(std::string(code) + ": " + std::string(name));
  const Played fi = play();
  Played en;
  {
    const SelectedLanguage translated(code);
    en = play();
  }
  const auto& fiFrames = fi.platform->frames;
  const auto& enFrames = en.platform->frames;
  EXPECT_EQ(enFrames.size(), fiFrames.size()) << "the play showed other screens in " << code;
  EXPECT_EQ(en.run.status, fi.run.status);
  EXPECT_EQ(en.platform->execs, fi.platform->execs);
  EXPECT_EQ(en.platform->commands, fi.platform->commands);
  for (std::size_t i = 0; i < std::min(fiFrames.size(), enFrames.size()); ++i) {
    for (const std::string& misfit : misfits(fiFrames[i], enFrames[i])) {
      ADD_FAILURE() << "frame " << i << ": " << misfit << "\nthe screen in " << code << ":\n"
                    << screenText(enFrames[i]);
    }
  }
}

TEST(EveryLanguage, EveryScreenOfEveryPathFitsWhereItsFinnishScreenStands) {
  ASSERT_FALSE(translations().empty());
  for (std::string_view code : translations()) {
    for (const GoldenPlay& play : goldenPlays()) expectFits(code, play.name, play.play);
    for (const Walk& walk : walks()) expectFits(code, walk.name, walk.play);
  }
}

// The texts of a language's catalogue that differ from their Finnish,
// without the blanks around them, long enough to be told from its words.
std::vector<std::pair<std::string_view, std::string_view>> finnishTexts(std::string_view code) {
  std::vector<std::pair<std::string_view, std::string_view>> texts;
  for (const language::Catalogue& c : language::compiledCatalogues()) {
    if (c.code != code) continue;
    for (const language::Entry& e : c.entries) {
      if (e.key.find(language::kContextSeparator) != std::string_view::npos) continue;
      const auto first = e.key.find_first_not_of(' ');
      const auto last = e.key.find_last_not_of(' ');
      if (first == std::string_view::npos) continue;
      const std::string_view trimmed = e.key.substr(first, last - first + 1);
      if (trimmed.size() >= 5 && e.text.find(trimmed) == std::string_view::npos) {
        texts.emplace_back(trimmed, e.text);
      }
    }
  }
  return texts;
}

TEST(EveryLanguage, NoFinnishTextIsLeftOnItsScreens) {
  for (std::string_view code : translations()) {
    const auto finnish = finnishTexts(code);
    ASSERT_GT(finnish.size(), 100u) << code;
    const auto expectTranslated = [&](std::string_view name, Played (*play)()) {
      const SelectedLanguage translated(code);
      const Played en = play();
      for (const Screen& s : en.platform->frames) {
        for (int row = 1; row <= console::kRows; ++row) {
          std::string bytes;
          for (int col = 1; col <= console::kCols; ++col) {
            bytes += static_cast<char>(s.at(row, col).ch);
          }
          for (const auto& [source, translation] : finnish) {
            if (bytes.find(source) != std::string::npos) {
              ADD_FAILURE() << code << ", " << name << ": row " << row << " shows the Finnish \""
                            << cp437::toUtf8(source) << "\":\n"
                            << rowText(s, row);
            }
          }
        }
      }
    };
    for (const GoldenPlay& play : goldenPlays()) expectTranslated(play.name, play.play);
    for (const Walk& walk : walks()) expectTranslated(walk.name, walk.play);
  }
}

Played printerPlay() {
  for (const GoldenPlay& play : goldenPlays()) {
    if (play.name == "printer_notice") return play.play();
  }
  return {};
}

TEST(EnglishReport, ThePrinterGetsTheEnglishReportWithItsFiguresInLine) {
  const SelectedLanguage english("en");
  const Played p = printerPlay();
  ASSERT_TRUE(p.platform);
  ASSERT_TRUE(p.platform->printerFinished);
  const std::string report = cp437::printerUtf8(p.platform->printed);
  expectGolden("en/printed_report", report);
  // The five stock lines have their equals signs in one column, as the
  // Finnish report has them, and so do the first two money lines.
  std::vector<std::string> lines;
  const std::string& bytes = p.platform->printed;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 20u);
  for (std::size_t i = 7; i <= 11; ++i) EXPECT_EQ(lines[i].find("= "), 40u) << lines[i];
  EXPECT_EQ(lines[13].find("= "), lines[14].find("= "));
}

// The sabotage's offer with `answer` typed, reseeded as the menu reseeds
// before it, at a clock whose draw ends the game at once: the offer's answer,
// or nothing when the program ended.
std::optional<Next> offer(GameState& state, const std::string& answer) {
  ScriptedPlatform p(12 * 3600.0 + 0.5);
  p.line(answer);
  std::optional<Next> next;
  runScripted(p, [&](Console& con) {
    con.reseed(con.clock());
    next = game::SabotageScreen(con, state);
  });
  return next;
}

// The bank's and the sabotage's questions take the English letters and the
// Finnish ones, in lower case as the game compares them.
TEST(EnglishAnswers, TakeTheEnglishAndTheFinnishLetters) {
  struct BankCase {
    const char* answer;
    bool repaid;
    bool loanAsked;
  };
  const BankCase bankCases[] = {
      {"y", true, true},  {"k", true, true},   {"n", false, true},
      {"e", false, true}, {"Y", false, false}, {"yes", false, false},
  };
  const SelectedLanguage english("en");
  for (const BankCase& c : bankCases) {
    SCOPED_TRACE(c.answer);
    GameState state = keskiState();
    state.cash = 600;
    state.bank = -100;
    state.lastLoan = 100;
    ScriptedPlatform p;
    const auto next = visit(p, state, game::BankScreen, {c.answer, "20"});
    EXPECT_TRUE(isPlainStatus(next));
    EXPECT_EQ(state.bank, (c.repaid ? 0.0f : -100.0f) - (c.loanAsked ? 20.0f : 0.0f));
  }
  for (const auto& [answer, attempted] :
       {std::pair{"y", true}, {"k", true}, {"n", false}, {"Y", false}}) {
    SCOPED_TRACE(answer);
    GameState state = keskiState();
    EXPECT_EQ(offer(state, answer).has_value(), !attempted);
    EXPECT_EQ(state.cash, attempted ? 400 : 500);
  }
}

TEST(FinnishAnswers, TakeOnlyTheFinnishLetters) {
  for (const char* answer : {"y", "n"}) {
    GameState state = keskiState();
    state.lastLoan = 100;
    ScriptedPlatform p;
    EXPECT_TRUE(isPlainStatus(visit(p, state, game::BankScreen, {answer, "20"})));
    EXPECT_EQ(state.bank, 0) << answer;
    EXPECT_TRUE(isPlainStatus(offer(state, answer))) << answer;
    EXPECT_EQ(state.cash, 500) << answer;
  }
}

}  // namespace
}  // namespace grilli::test
