// The screen as text for the page's reader (a screen reader, the clipboard):
// the 25 rows in UTF-8 with the code page's glyphs, box characters included,
// brought up to date when the program waits for the player, and what changed
// since the last time as a short announcement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"

namespace web {

// The text screen's rows, each without its trailing blanks.
std::vector<std::string> screenRows(const console::Screen& screen);

// The rows joined by line feeds, the empty rows after the last text left out.
std::string joinRows(const std::vector<std::string>& rows);

// The rows of `after` that `before` did not show, in order and joined by line
// feeds, empty rows left out. A row that `before` showed elsewhere counts as
// shown (the screen scrolled it), as often as `before` showed it.
std::string newRows(const std::vector<std::string>& before, const std::vector<std::string>& after);

class ScreenReaderText {
 public:
  // A screen that has stood this long is one that waits for the player; an
  // animation's frames come faster.
  static constexpr double kSettleSeconds = 0.5;

  struct Update {
    std::string text;      // the whole screen (empty for the picture)
    std::string news;      // what to announce; empty: nothing
    bool picture = false;  // the 320x200 picture is shown instead of text
  };

  // The screen that the platform shows has changed (its text may have).
  void screenChanged() { changed_ = true; }

  // Called whenever the program waits, with the screen and how long it has
  // stood unchanged. A line being typed is a wait for the player at once;
  // the echo of its keys is not announced (the reader speaks typed keys
  // itself). Nothing when the page's text is still right, or the screen is
  // still changing.
  std::optional<Update> update(const console::Screen& screen, double stillSeconds);

  // How long a wait may sleep before the page's text is due: infinity when
  // it is up to date.
  double secondsToSettle(double stillSeconds) const;

  // The same as update, without waiting for the screen to settle: the last
  // screen of all.
  std::optional<Update> updateNow(const console::Screen& screen);

 private:
  std::vector<std::string> rows_;
  bool shown_ = false;
  bool changed_ = true;  // the screen has changed since its text was made
  bool picture_ = false;
  bool typing_ = false;  // a line was being typed, on row typingRow_
  int typingRow_ = 0;
};

}  // namespace web
