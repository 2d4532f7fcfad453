/*
 * Keeps the newest and last drawn frames, so repeats cost no draw.
 */
#include "console/terminal/shown_frame.h"

namespace terminal {

bool ShownFrame::present(const console::Screen& frame) {
  const bool upToDate = state_ == State::Frame || state_ == State::Notice;
  if (upToDate && console::sameVisibleScreen(frame, latest_)) return false;
  latest_ = frame;
  // Frame stays Frame, so the next draw can build on drawn_ instead of starting whole.
  if (state_ == State::Nothing) state_ = State::Stale;
  return true;
}

void ShownFrame::disturbed() {
  // Before the first frame, no draw is owed.
  if (state_ != State::Nothing) state_ = State::Stale;
}

void ShownFrame::drewLatest() {
  drawn_ = latest_;
  state_ = State::Frame;
}

}  // namespace terminal
