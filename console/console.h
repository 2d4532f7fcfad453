// The emulated PC: the one facade through which the screens reach the text
// screen, the keyboard, the printer, the speaker, the clock, the random source,
// other programs and the end of the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/platform.h"
#include "console/program_end.h"
#include "console/rounding.h"
#include "console/screen.h"

namespace console {

class LineEditor;
struct FieldStart;

// Which program runs: the module name goes into run-time error messages.
struct ProgramInfo {
  std::string moduleName;
};

// Texts are code page 437 byte strings.
using Text = std::string;

// The VGA DAC's ports: 3C8h sets the entry at which writing starts, each
// write to 3C9h stores the next component (red, green, blue, then the next
// entry).
inline constexpr int kDacWriteIndexPort = 0x3C8;
inline constexpr int kDacDataPort = 0x3C9;

class Console {
 public:
  Console(Platform& platform, ProgramInfo info);
  // A program that starts on the screen the previous one left: the mode,
  // the cells and the cursor carry over (the colour starts at 7 as always).
  Console(Platform& platform, ProgramInfo info, const Screen& start);
  ~Console();
  // One machine, one state: a copy would share the original's screen.
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Text screen.
  void clearScreen();
  void setScreenMode(ScreenMode mode);
  void setColor(int foreground);
  void locate(int row, int col);
  void printText(std::string_view text, bool lineEnd = true);
  void printNumber(float value, bool lineEnd = true);

  // Line input: prompt, "? ", an edited line; refused lines are asked again.
  float inputNumber(std::string_view prompt);
  Text inputText(std::string_view prompt);

  // Keyboard.
  Text pollKey();
  void pause(int seconds);

  // Speaker, clock and random source.
  void tone(int hertz, float ticks);
  float clock();
  void reseed(double x);
  float random();
  static Text charText(int code);

  // Printer.
  void printerText(std::string_view text, bool lineEnd = true);
  void printerNumber(float value, bool lineEnd = true);

  // Other programs and the end.
  void runCommand(std::string_view commandLine);
  [[noreturn]] void runProgram(std::string_view file);
  [[noreturn]] void endProgram();

  // Data files, looked up from the current directory. Each call opens its
  // file, reads it and closes it again; a long read still stops at a Break.
  // The first `count` number fields of a text file, read as sequential
  // input reads numbers (blanks, commas and line ends between them).
  std::vector<std::int16_t> inputFileNumbers(std::string_view path, std::size_t count);
  // A memory-image file, copied into video memory where its header says.
  void loadMemoryImage(std::string_view path);

  // The VGA palette ports (kDacWriteIndexPort, kDacDataPort), which the
  // picture loader programs directly, and the video memory of mode 13.
  void portOut(int port, int value);
  std::span<std::uint8_t, kVideoBytes> videoMemory() { return screen_.video; }

  // The fatal ends, as the program's main reports them.
  void reportRuntimeError(RuntimeErrorCode code);
  void reportBreak();
  const ProgramInfo& info() const { return info_; }

  // The machine state, read-only, for tests and platforms.
  const Screen& screen() const { return screen_; }
  int color() const { return color_; }
  std::uint32_t seed() const;
  std::size_t keysWaiting() const;
  // Empties the keyboard buffer into what the program leaves behind at its
  // end, in the order typed.
  std::vector<Key> takeKeysLeft();

  // Closes the printer at the end of a run; a failure is a run-time error.
  void finishPrinter();

 private:
  // What a key loop looked at between two empty polls, least first.
  enum class Watch { Nothing, Clock, More };
  // Checks for a Break; every operation starts with it and says what it
  // looked at beside the screen.
  void step(Watch watch = Watch::More);
  // A Break from the platform, or Ctrl+C where it is the Break.
  bool takeBreak();
  double pollWait();     // how long an empty poll may sleep
  void stepWhileBusy();  // takes the keys that came meanwhile, then steps
  void refill(double maxSeconds);
  std::string readLine();
  void showLine(const LineEditor& editor, FieldStart& start, std::size_t& shown);
  void finishReport();
  void checkPrinter(PrinterStatus status);

  // The machine's inner workings: the text output rules, the random source,
  // the printer's line, the keyboard buffer and the screen at the last empty
  // poll, which only console.cpp sees. Owned, deleted in ~Console: a plain
  // pointer keeps <memory> out of every screen that includes this header.
  struct Parts;

  Platform& platform_;
  ProgramInfo info_;
  Screen screen_;
  Parts* parts_;
  int color_ = kDefaultColor;
  std::vector<Key> incoming_;
  double toneEndSeconds_ = 0;  // on the platform's steady clock
  // The machine at the last empty poll (in parts_), and what the program did since.
  int polledColor_ = kDefaultColor;
  Watch watchedSincePoll_ = Watch::More;
  bool changing_ = false;  // the last empty poll found a new screen too
  bool breakTyped_ = false;
  int dacIndex_ = 0;
  int dacComponent_ = 0;
};

// The run-time error that a failed start of a program file reports.
RuntimeErrorCode execFailureCode(ExecStatus status);

}  // namespace console
