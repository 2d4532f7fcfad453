#include "tools/play/player.h"

#include "console/console.h"

namespace play {

namespace {

constexpr double kSecondsPerDay = 24 * 3600.0;

struct Drawer {
  console::Console& con;
  void operator()(const ClearCommand&) const { con.clearScreen(); }
  void operator()(const TextCommand& t) const {
    con.locate(t.row, t.col);
    con.setColor(t.color);
    con.printText(t.bytes, false);
  }
  void operator()(const ShowCommand&) const {}
};

// Seconds from `start` to `now` on the time-of-day clock, across midnight.
double since(float start, float now) {
  double d = static_cast<double>(now) - static_cast<double>(start);
  if (d < -kSecondsPerDay / 2) d += kSecondsPerDay;
  return d;
}

// Polls until `deadline` seconds after `start`; false when a key came first.
bool holdUntil(console::Console& con, float start, double deadline) {
  for (;;) {
    if (!con.pollKey().empty()) return false;
    if (since(start, con.clock()) >= deadline) return true;
  }
}

}  // namespace

void playAnimation(console::Console& con, const Animation& animation) {
  con.setScreenMode(console::ScreenMode::Text);
  const float start = con.clock();
  double deadline = 0;
  try {
    for (const Command& command : animation.commands) {
      if (const auto* show = std::get_if<ShowCommand>(&command)) {
        deadline += show->millis / 1000.0;
        if (!holdUntil(con, start, deadline)) return;
      } else {
        std::visit(Drawer{con}, command);
      }
    }
  } catch (const console::BreakRequested&) {
    // Ctrl+C stops an animation like any other key: nothing to report.
  }
}

}  // namespace play
