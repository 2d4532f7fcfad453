// What the terminal shows of the program's frames, as one small state
// machine: the platform's steps change it only through the events below.
//
//   nothing --frame--> stale --drew--> frame or notice
//   frame or notice --disturbed (a new size, a continue, another program,
//                     the picture taken away)--> stale
//
// "Stale" owes a whole draw; "frame" is exactly the frame last drawn;
// "notice" is the notice that the terminal is too small for the frame.
#pragma once

#include "console/screen.h"

namespace terminal {

class ShownFrame {
 public:
  // The frame the program presents. False when it is the latest frame
  // again and that is shown already: there is nothing to draw.
  bool present(const console::Screen& frame);
  // A draw is owed and can be made: a frame has come.
  bool anyFrame() const { return state_ != State::Nothing; }
  const console::Screen& latest() const { return latest_; }

  // What the terminal shows is no longer what was drawn.
  void disturbed();

  // Whether the terminal shows the frame `drawn()` (not the notice, not a
  // stale one), or the notice.
  bool showsFrame() const { return state_ == State::Frame; }
  bool showsNotice() const { return state_ == State::Notice; }
  const console::Screen& drawn() const { return drawn_; }
  // The latest frame has been drawn, or the notice in its place.
  void drewLatest();
  void drewNotice() { state_ = State::Notice; }

 private:
  enum class State { Nothing, Stale, Frame, Notice };
  State state_ = State::Nothing;
  console::Screen latest_;
  console::Screen drawn_;
};

}  // namespace terminal
