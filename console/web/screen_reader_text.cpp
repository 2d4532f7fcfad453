/*
 * Turns the screen into UTF-8 rows and compares them with the rows kept from the last update, to
 * give both the whole text and the part that is new. update holds back until the screen has
 * settled or shows its cursor, then passes on to updateNow, which makes the comparison. The kept
 * state is replaced only when an update is returned, so the next comparison is against what the
 * caller last received.
 */
#include "console/web/screen_reader_text.h"

#include <algorithm>
#include <limits>
#include <map>

#include "console/cp437.h"

namespace web {

std::vector<std::string> screenRows(const console::Screen& screen) {
  std::vector<std::string> rows;
  rows.reserve(console::kRows);
  for (int row = 1; row <= console::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= console::kCols; ++col) {
      line += cp437::glyphUtf8(screen.at(row, col).ch);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(std::move(line));
  }
  return rows;
}

std::string joinRows(const std::vector<std::string>& rows) {
  // Empty rows between texts stay as blank lines; a wholly blank screen gives an empty string.
  std::size_t used = rows.size();
  while (used > 0 && rows[used - 1].empty()) --used;
  std::string out;
  for (std::size_t i = 0; i < used; ++i) {
    if (i) out += '\n';
    out += rows[i];
  }
  return out;
}

std::string newRows(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::map<std::string, int> shown;
  for (const std::string& row : before) ++shown[row];
  std::string out;
  for (const std::string& row : after) {
    if (row.empty()) continue;
    // Each match uses up one showing: with A once in before and twice in after, the first A is
    // skipped and the second is news. A row not seen before gets a zero count here and so is news
    // too.
    if (int& left = shown[row]; left > 0) {
      --left;
      continue;
    }
    if (!out.empty()) out += '\n';
    out += row;
  }
  return out;
}

std::optional<ScreenReaderText::Update> ScreenReaderText::update(const console::Screen& screen,
                                                                 double stillSeconds) {
  if (!changed_ || (!screen.cursorVisible && stillSeconds < kSettleSeconds)) return std::nullopt;
  return updateNow(screen);
}

double ScreenReaderText::secondsToSettle(double stillSeconds) const {
  if (!changed_) return std::numeric_limits<double>::infinity();
  return std::max(0.0, kSettleSeconds - stillSeconds);
}

std::optional<ScreenReaderText::Update> ScreenReaderText::updateNow(const console::Screen& screen) {
  changed_ = false;
  const bool picture = screen.mode == console::ScreenMode::Graphics320x200;
  // A mode other than text has no rows, so its text and news come out empty.
  std::vector<std::string> rows =
      screen.mode == console::ScreenMode::Text ? screenRows(screen) : std::vector<std::string>{};
  if (shown_ && picture == picture_ && rows == rows_) return std::nullopt;

  Update u;
  u.picture = picture;
  u.text = joinRows(rows);
  const bool typing = screen.cursorVisible && !picture;
  // The echo of a typed key changes the typed row and nothing else.
  bool echo = typing && typing_ && screen.cursorRow == typingRow_ && rows.size() == rows_.size();
  // Screen rows count from 1 and the index from 0, so index 4 is row 5. A difference in any other
  // row ends the loop with echo false.
  for (std::size_t i = 0; echo && i < rows.size(); ++i) {
    echo = rows[i] == rows_[i] || static_cast<int>(i) + 1 == typingRow_;
  }
  if (!echo && !picture) u.news = newRows(picture_ ? std::vector<std::string>{} : rows_, rows);

  // This empties rows and overwrites the old ones, so the text, the echo test and the news must be
  // done before it.
  rows_ = std::move(rows);
  shown_ = true;
  picture_ = picture;
  typing_ = typing;
  typingRow_ = screen.cursorRow;
  return u;
}

}  // namespace web
