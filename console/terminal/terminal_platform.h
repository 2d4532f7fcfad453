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
#include "console/system/native_services.h"
#include "console/terminal/frame_renderer.h"
#include "console/terminal/key_translator.h"
#include "console/terminal/pixel_picture.h"
#include "console/terminal/sequence_joiner.h"
#include "console/terminal/terminal_session.h"

namespace terminal {

class TerminalPlatform final : public console::Platform {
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
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  void leaveKeys(const std::vector<console::Key>& keys) override;
  // A terminal sends nothing for Ctrl+Break: Ctrl+C is its Break, which
  // the key translator notices at once, so that the waits outside the
  // console see it too.
  bool hasBreakKey() const override { return false; }
  bool takeBreak() override;
  double secondsSinceMidnight() override;
  void playTone(int hertz, double seconds) override;
  void bell() override;
  console::PrinterStatus printerWrite(std::string_view bytes) override;
  console::PrinterStatus printerFinish() override;
  console::ShellStatus runShell(std::string_view commandLine) override;
  console::ExecStatus checkProgram(std::string_view file) override;
  console::ExecStatus execProgram(std::string_view file) override;

 private:
  // What the terminal shows of the latest frame.
  enum class Shown {
    Nothing,  // no frame has come yet
    Stale,    // not what the latest frame shows: the next draw is a full one
    Frame,    // exactly *shown_
    Notice,   // the notice that the terminal is too small
  };

  // Asks the terminal what it shows and starts curses on it.
  void startTerminal();
  void takeShape();
  void draw();
  // Takes the picture's image away before the terminal shows anything else.
  void removePicture();
  void paint(const TextPaint& paint);
  // Reads what the terminal has sent: keys into `keys`, a Break noted.
  void drain(std::vector<console::Key>& keys);
  // Turns what was read into keys, with the sequences cut off between reads
  // put together; a Break noted.
  void translate(const std::vector<RawInput>& inputs, std::vector<console::Key>& keys);
  // Looks at the signals noted since the last step: a new size, a continue.
  void followSignals();
  // Takes the terminal back after another program had it.
  void takeBack();
  // What a wait for a child asks while the terminal is ours: keys are kept
  // for later, a Break ends the wait.
  sys::WaitHooks heldWait();

  // First, so that the signal guard outlives everything the platform holds.
  sys::NativeServices services_;
  std::unique_ptr<audio::SpeakerWorker> speaker_;
  std::unique_ptr<TerminalSession> session_;
  Utf8Assembler utf8_;
  SequenceJoiner sequences_;
  KeyTranslator keys_;
  std::optional<FrameRenderer> renderer_;
  std::optional<PixelPicture> picture_;

  std::unique_ptr<console::Screen> latest_;
  std::unique_ptr<console::Screen> shown_;
  Shown state_ = Shown::Nothing;
};

}  // namespace terminal
