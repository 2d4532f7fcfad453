// The emulated PC: the one facade through which the screens reach the text
// screen, the keyboard, the printer, the speaker, the clock, the random source,
// other programs and the end of the program.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cp437.h"
#include "line_editor.h"
#include "platform.h"
#include "printer_line.h"
#include "random_source.h"
#include "screen.h"
#include "text_screen.h"

namespace console {

// Which program runs: the module name goes into run-time error messages.
struct ProgramInfo {
  std::string moduleName;
};

// Texts are code page 437 byte strings.
using Text = std::string;

class Console {
 public:
  Console(Platform& platform, ProgramInfo info);
  // A program that starts on the screen the previous one left: the mode,
  // the cells and the cursor carry over (the colour starts at 7 as always).
  Console(Platform& platform, ProgramInfo info, const Screen& start);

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

  // The VGA palette ports 3C8h (write index) and 3C9h (data), which the
  // picture loader programs directly, and the video memory of mode 13.
  void portOut(int port, int value);
  std::uint8_t* videoMemory() { return screen_.video.data(); }

  // The fatal ends, as the program's main reports them.
  void reportRuntimeError(int code);
  void reportBreak();
  const ProgramInfo& info() const { return info_; }

  // The machine state, read-only, for tests and platforms.
  const Screen& screen() const { return screen_; }
  int color() const { return color_; }
  std::uint32_t seed() const { return random_.seed(); }
  std::size_t keysWaiting() const { return keys_.size(); }

  // Closes the printer at the end of a run; a failure is a run-time error.
  void finishPrinter();

 private:
  void step();  // checks for a Break; every operation starts with it
  void refill(double maxSeconds);
  std::string readLine();
  void showLine(const LineEditor& editor, int& base, std::size_t& shown);
  void finishReport();
  void checkPrinter(PrinterStatus status);

  Platform& platform_;
  ProgramInfo info_;
  Screen screen_;
  TextScreen text_;
  int color_ = 7;
  std::deque<Key> keys_;
  std::vector<Key> incoming_;
  RandomSource random_;
  double toneEnd_ = 0;
  PrinterLine printer_;
  int dacIndex_ = 0;
  int dacComponent_ = 0;
};

// The run-time error that a failed start of a program file reports.
int execFailureCode(ExecStatus status);

// Runs a program body on a console and turns each end of the program into
// its exit status: 0 for `endProgram` (or the body returning), 1 after a
// run-time error, 130 after a Break; `runProgram` hands the process over.
// `start`, when given, is the screen the program finds (see Console).
int runConsoleProgram(Platform& platform, const ProgramInfo& info,
                      const std::function<void(Console&)>& body,
                      const Screen* start = nullptr);

}  // namespace console
