// The emulated PC in the player's real terminal: the screen and the keys
// through ncursesw, the speaker through SDL2 audio, the printer through lp,
// the shell and exec of the system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/audio/speaker_worker.h"
#include "console/platform.h"
#include "console/system/native_platform.h"
#include "console/terminal/frame_renderer.h"
#include "console/terminal/key_translator.h"
#include "console/terminal/pixel_picture.h"
#include "console/terminal/sequence_joiner.h"
#include "console/terminal/shown_frame.h"
#include "console/terminal/terminal_session.h"

namespace terminal {

class TerminalPlatform final : public sys::NativePlatform {
 public:
  // Takes the terminal on standard input and output; throws
  // std::runtime_error when the terminal cannot be used.
  TerminalPlatform();
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  // Gives the terminal back for good: the last screen stays visible, the
  // cursor is shown on the line below it and the terminal's mode is what it
  // was before. Hands over what was printed. Safe to call more than once.
  void close();

  void present(const console::Screen& screen) override;
  // A terminal sends nothing for Ctrl+Break: Ctrl+C is its Break, which
  // the key translator notices at once, so that the waits outside the
  // console see it too.
  bool hasBreakKey() const override { return false; }
  void playTone(int hertz, double seconds) override;
  void bell() override;

 private:
  // Asks the terminal what it shows and starts curses on it.
  void startTerminal();
  void takeShape();
  // Brings the terminal up to the latest frame, in one of four ways: the
  // notice where a text screen does not fit, nothing where the picture
  // shown is still the frame's, else the text screen or the picture, in
  // full where the terminal owes it.
  void draw();
  void drawNotice();
  void drawText(const console::Screen& s, bool whole);
  void drawPicture(const console::Screen& s, bool whole);
  // What the terminal shows is no longer what was drawn: all again.
  void redrawAll();
  // Takes the picture's image away before the terminal shows anything else.
  void removePicture();
  void paint(const TextPaint& paint);
  // The keys on standard input, and a sequence cut off between two reads
  // held until its rest comes or its time is up.
  int keyDescriptor() const override;
  bool readsKeys() const override { return session_->holding(); }
  void takeArrivedKeys(std::vector<console::Key>& keys) override { drain(keys); }
  std::optional<double> nextLook() const override;
  // Reads what the terminal has sent, at most as many bytes as the
  // machine's type-ahead buffer holds keys (the rest waits in the terminal
  // for the next look): keys into `keys`, no more than it can hold, and a
  // Break noted.
  void drain(std::vector<console::Key>& keys);
  // Turns what was read into keys, with the sequences cut off between reads
  // put together; a Break noted.
  void translate(const std::vector<RawInput>& inputs, std::vector<console::Key>& keys);
  // Looks at the signals noted since the last step: a new size, a continue.
  void followSignals() override;
  // Takes the terminal back after another program had it.
  void takeBack();
  // What a wait for a child asks while the terminal is ours: keys are kept
  // for later, a Break ends the wait.
  sys::WaitHooks heldWait() override;
  // A command has the terminal, its keys too: its output starts where the
  // emulated cursor stands, and a Break reaches us as SIGINT.
  void lendToCommand() override;
  sys::WaitHooks commandWait() override;
  void takeBackFromCommand() override { takeBack(); }
  // The next program gets the terminal in its normal mode and the audio
  // device free.
  sys::NativeServices::ExecSteps execSteps() override;

  std::unique_ptr<audio::SpeakerWorker> speaker_;
  std::unique_ptr<TerminalSession> session_;
  // The last drain stopped at its bound: curses may hold bytes that it read
  // ahead, which no poll of the terminal shows.
  bool moreToRead_ = false;
  Utf8Assembler utf8_;
  SequenceJoiner sequences_;
  KeyTranslator keys_;
  std::optional<FrameRenderer> renderer_;
  std::optional<PixelPicture> picture_;

  ShownFrame shown_;
};

}  // namespace terminal
