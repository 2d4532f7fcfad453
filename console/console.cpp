#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

#include "console/files/memory_image.h"
#include "console/files/palette_file.h"
#include "console/internal/input_parse.h"
#include "console/internal/line_editor.h"
#include "console/internal/number_format.h"
#include "console/internal/printer_line.h"
#include "console/internal/random_source.h"
#include "console/internal/runtime_errors.h"
#include "console/internal/text_screen.h"
#include "console/internal/timing.h"

namespace console {

namespace {

// An empty poll first shows the screen and then sleeps in the platform, so a
// key loop waits in the kernel instead of spinning; a key or a Break ends the
// sleep at once. A loop whose pass does more than draw the same screen sleeps
// this long at a time: the clock such a loop may watch moves in ticks of
// 1/18.2 s, so a sleep of well under one tick is never seen.
constexpr double kPollWaitSeconds = 0.02;
// A wait with no end of its own: until a key, a Break or the end of the
// display.
constexpr double kUntilKey = std::numeric_limits<double>::infinity();
// The short pause before "Hit any key to return to system" takes a key.
constexpr double kReportPauseSeconds = 0.5;

[[noreturn]] void fail(RuntimeErrorCode code) { throw RuntimeError{code}; }

// Ctrl+C as the key it is on a keyboard that has a Break key of its own.
bool isCtrlC(const Key& k) { return k.size() == 1 && k[0] == '\x03'; }

}  // namespace

struct Console::Parts {
  explicit Parts(Screen& screen) : text(screen) {}
  TextScreen text;
  RandomSource random;
  PrinterLine printer;
  std::deque<Key> keys;
  std::unique_ptr<Screen> polled;
};

Console::Console(Platform& platform, ProgramInfo info)
    : platform_(platform), info_(std::move(info)), parts_(new Parts(screen_)) {}

Console::~Console() { delete parts_; }

std::uint32_t Console::seed() const { return parts_->random.seed(); }

std::size_t Console::keysWaiting() const { return parts_->keys.size(); }

Console::Console(Platform& platform, ProgramInfo info, const Screen& start)
    : platform_(platform), info_(std::move(info)), screen_(start), parts_(new Parts(screen_)) {
  screen_.cursorVisible = false;
}

bool Console::takeBreak() {
  const bool typed = breakTyped_;
  breakTyped_ = false;
  return platform_.takeBreak() || typed;
}

void Console::step(Watch watch) {
  if (takeBreak()) throw BreakRequested{};
  watchedSincePoll_ = std::max(watchedSincePoll_, watch);
}

// A key loop that watches nothing but the keyboard (and perhaps the clock)
// runs the same pass again and again: it polls, finds nothing, draws the
// same screen and polls again. Two empty polls in a row, with the same
// machine state at both and nothing between them but drawing and reading the
// clock, show such a loop. Nothing it can see changes before the next key,
// or before the clock's next tick when it read the clock, so its next poll
// may sleep that long. Anything else between the polls (a random draw, a
// tone, a file, the printer, another program) keeps the short sleep.
double Console::pollWait() {
  const bool sameState = parts_->polled && color_ == polledColor_ && screen_ == *parts_->polled;
  const Watch watched = watchedSincePoll_;
  watchedSincePoll_ = Watch::Nothing;
  if (!sameState) {
    if (!parts_->polled) parts_->polled = std::make_unique<Screen>();
    *parts_->polled = screen_;
    polledColor_ = color_;
    // The first poll that finds a new screen only looks: a menu loop draws
    // its prompt after the poll, and the prompt is shown at the next one.
    // A loop that changes the screen at every pass sleeps from then on.
    const bool first = !changing_;
    changing_ = true;
    return first ? 0 : kPollWaitSeconds;
  }
  changing_ = false;
  switch (watched) {
    case Watch::Nothing: return kUntilKey;
    case Watch::Clock: return timing::secondsToNextTick(platform_.secondsSinceMidnight());
    case Watch::More: break;
  }
  return kPollWaitSeconds;
}

void Console::stepWhileBusy() {
  // Without a look at the keyboard a Break typed as a key would wait until
  // the work is done.
  refill(0);
  step();
}

void Console::refill(double maxSeconds) {
  incoming_.clear();
  platform_.collectKeys(maxSeconds, incoming_);
  for (auto& k : incoming_) {
    // A keyboard without a Break key has Ctrl+C in its place, at any time.
    if (isCtrlC(k) && !platform_.hasBreakKey()) {
      breakTyped_ = true;
    } else if (parts_->keys.size() < kTypeAheadKeys) {
      parts_->keys.push_back(std::move(k));
    }
  }
}

std::vector<Key> Console::takeKeysLeft() {
  std::vector<Key> left(std::make_move_iterator(parts_->keys.begin()),
                        std::make_move_iterator(parts_->keys.end()));
  parts_->keys.clear();
  return left;
}

void Console::clearScreen() {
  step(Watch::Nothing);
  parts_->text.clear();
  if (screen_.mode == ScreenMode::Graphics320x200) screen_.video.fill(0);
}

void Console::setScreenMode(ScreenMode mode) {
  step(Watch::Nothing);
  if (mode != ScreenMode::Text && mode != ScreenMode::Graphics640x480 &&
      mode != ScreenMode::Graphics320x200)
    fail(RuntimeErrorCode::IllegalFunctionCall);
  if (mode == screen_.mode) return;
  screen_.mode = mode;
  parts_->text.clear();
  screen_.video.fill(0);
  screen_.dac = standardPalette13();
  dacIndex_ = 0;
  dacComponent_ = 0;
}

void Console::setColor(int foreground) {
  step(Watch::Nothing);
  if (foreground < 0 || foreground > 31) fail(RuntimeErrorCode::IllegalFunctionCall);
  color_ = foreground;
}

void Console::locate(int row, int col) {
  step(Watch::Nothing);
  if (row < 1 || row > kRows || col < 1 || col > kCols) fail(RuntimeErrorCode::IllegalFunctionCall);
  screen_.cursorRow = row;
  screen_.cursorCol = col;
}

void Console::printText(std::string_view text, bool lineEnd) {
  step(Watch::Nothing);
  parts_->text.printItem(text, color_);
  if (lineEnd) parts_->text.lineEnd();
}

void Console::printNumber(float value, bool lineEnd) { printText(formatNumber(value), lineEnd); }

Text Console::pollKey() {
  step(Watch::Nothing);
  if (parts_->keys.empty()) {
    platform_.present(screen_);
    refill(pollWait());
    step(Watch::Nothing);
    if (parts_->keys.empty()) return {};
  }
  // What the program does with a key is its own: the loop starts afresh.
  watchedSincePoll_ = Watch::More;
  changing_ = false;
  Text k = std::move(parts_->keys.front());
  parts_->keys.pop_front();
  return k;
}

void Console::pause(int seconds) {
  step();
  const double start = platform_.monotonicSeconds();
  const std::size_t before = parts_->keys.size();
  platform_.present(screen_);
  for (;;) {
    double wait = kUntilKey;
    if (seconds > 0) {
      wait = seconds - (platform_.monotonicSeconds() - start);
      if (wait <= 0) return;
    }
    refill(wait);
    step();
    if (parts_->keys.size() > before) return;
  }
}

void Console::tone(int hertz, float ticks) {
  step();
  const long units = timing::toneUnits(ticks);
  if (units <= 0) return;
  // Back to back: the next tone starts where this one ends, not where the
  // wait for it happened to return (a wait may oversleep).
  const double start = std::max(platform_.monotonicSeconds(), toneEndSeconds_);
  if (platform_.monotonicSeconds() < toneEndSeconds_) {
    platform_.present(screen_);
    for (double now; (now = platform_.monotonicSeconds()) < toneEndSeconds_;) {
      refill(toneEndSeconds_ - now);
      step();
    }
  }
  const double seconds = timing::toneSeconds(units);
  toneEndSeconds_ = start + seconds;
  platform_.playTone(hertz, seconds);
}

float Console::clock() {
  step(Watch::Clock);
  return timing::clockValue(platform_.secondsSinceMidnight());
}

void Console::reseed(double x) {
  step();
  parts_->random.reseed(x);
}

float Console::random() {
  step();
  return parts_->random.next();
}

Text Console::charText(int code) {
  if (code < 0 || code > 255) fail(RuntimeErrorCode::IllegalFunctionCall);
  return Text(1, static_cast<char>(static_cast<unsigned char>(code)));
}

void Console::checkPrinter(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::Ok: return;
    case PrinterStatus::NotReady: fail(RuntimeErrorCode::DeviceTimeout);
    case PrinterStatus::OutOfPaper: fail(RuntimeErrorCode::OutOfPaper);
    case PrinterStatus::WriteFault: fail(RuntimeErrorCode::DeviceFault);
    case PrinterStatus::OtherFailure: fail(RuntimeErrorCode::DeviceIoError);
  }
  fail(RuntimeErrorCode::DeviceIoError);
}

void Console::printerText(std::string_view text, bool lineEnd) {
  step();
  std::string bytes = parts_->printer.item(text);
  if (lineEnd) bytes += parts_->printer.lineEnd();
  checkPrinter(platform_.printerWrite(bytes));
}

void Console::printerNumber(float value, bool lineEnd) {
  printerText(formatNumber(value), lineEnd);
}

void Console::finishPrinter() {
  const PrinterStatus status = platform_.printerFinish();
  step();  // a Break while the job was handed over stops the program here
  checkPrinter(status);
}

void Console::runCommand(std::string_view commandLine) {
  step();
  platform_.present(screen_);
  switch (platform_.runShell(commandLine)) {
    case ShellStatus::Ran: break;
    case ShellStatus::OutOfMemory: fail(RuntimeErrorCode::OutOfMemory);
    case ShellStatus::CannotStart: fail(RuntimeErrorCode::IllegalFunctionCall);
  }
  // What the command's programs left in the keyboard buffer is in it now,
  // before anything this program does next (a pause counts only later keys).
  refill(0);
  step();
}

RuntimeErrorCode execFailureCode(ExecStatus status) {
  switch (status) {
    case ExecStatus::NotFound: return RuntimeErrorCode::FileNotFound;
    case ExecStatus::TooManyFiles: return RuntimeErrorCode::TooManyFiles;
    case ExecStatus::AccessDenied:
    case ExecStatus::OtherFailure:
    case ExecStatus::Ok: break;
  }
  return RuntimeErrorCode::PathFileAccess;
}

void Console::runProgram(std::string_view file) {
  step();
  const ExecStatus status = platform_.checkProgram(file);
  if (status != ExecStatus::Ok) fail(execFailureCode(status));
  throw ProgramReplaced{std::string(file)};
}

void Console::endProgram() {
  step();
  throw ProgramEnded{};
}

std::vector<std::int16_t> Console::inputFileNumbers(std::string_view path, std::size_t count) {
  step();
  return readNumberFields(std::string(path), count, [this] { stepWhileBusy(); });
}

void Console::loadMemoryImage(std::string_view path) {
  step();
  console::loadMemoryImage(std::string(path), videoMemory(), [this] { stepWhileBusy(); });
}

void Console::portOut(int port, int value) {
  step();
  if (port == kDacWriteIndexPort) {
    dacIndex_ = value & 0xFF;
    dacComponent_ = 0;
  } else if (port == kDacDataPort) {
    // The DAC keeps the low six bits of each byte written.
    screen_.dac[static_cast<std::size_t>(dacIndex_ * 3 + dacComponent_)] =
        static_cast<std::uint8_t>(value & 0x3F);
    if (++dacComponent_ == 3) {
      dacComponent_ = 0;
      dacIndex_ = (dacIndex_ + 1) & 0xFF;
    }
  }
}

// ---- line input -----------------------------------------------------------

void Console::showLine(const LineEditor& editor, FieldStart& start, std::size_t& shown) {
  parts_->text.showField(start, editor.text(), shown, editor.cursor(), color_);
  shown = editor.text().size();
}

std::string Console::readLine() {
  LineEditor editor;
  FieldStart start{screen_.cursorRow, screen_.cursorCol};
  std::size_t shown = 0;
  screen_.cursorVisible = true;
  showLine(editor, start, shown);
  for (;;) {
    if (parts_->keys.empty()) {
      platform_.present(screen_);
      refill(kUntilKey);
      step();
      continue;
    }
    const Key key = std::move(parts_->keys.front());
    parts_->keys.pop_front();
    // Ctrl+C is the Break while a line is typed, typed ahead or not.
    if (isCtrlC(key)) throw BreakRequested{};
    const auto result = editor.apply(key);
    if (result == LineEditor::Result::Done) break;
    if (result == LineEditor::Result::Bell) platform_.bell();
    showLine(editor, start, shown);
  }
  screen_.cursorVisible = false;
  // The cursor goes to the end of the line before the line end.
  LineEditor atEnd = editor;
  atEnd.apply(extendedKey(scan::kEnd));
  showLine(atEnd, start, shown);
  parts_->text.lineEnd();
  return editor.text();
}

float Console::inputNumber(std::string_view prompt) {
  for (;;) {
    printText(std::string(prompt) + "? ", false);
    const NumberParse parsed = parseNumberLine(readLine());
    if (parsed.status == NumberParse::Status::Ok) return parsed.value;
    parts_->text.lineEnd();
    if (parsed.status == NumberParse::Status::Overflow) {
      parts_->text.printItem("Overflow", color_);
      parts_->text.lineEnd();
    }
    parts_->text.printItem("Redo from start", color_);
    parts_->text.lineEnd();
  }
}

Text Console::inputText(std::string_view prompt) {
  for (;;) {
    printText(std::string(prompt) + "? ", false);
    if (auto text = parseTextLine(readLine())) return *text;
    parts_->text.lineEnd();
    parts_->text.printItem("Redo from start", color_);
    parts_->text.lineEnd();
  }
}

// ---- the fatal ends -------------------------------------------------------

void Console::finishReport() {
  parts_->text.lineEnd();
  parts_->text.printItem("Hit any key to return to system", color_);
  platform_.present(screen_);
  const double start = platform_.monotonicSeconds();
  for (double now; (now = platform_.monotonicSeconds()) - start < kReportPauseSeconds;) {
    refill(kReportPauseSeconds - (now - start));
    if (takeBreak()) break;
  }
  parts_->keys.clear();
  for (;;) {
    if (!parts_->keys.empty() || takeBreak()) break;
    platform_.present(screen_);
    refill(kUntilKey);
  }
  parts_->keys.clear();
  parts_->text.lineEnd();
  screen_.cursorVisible = false;
  platform_.present(screen_);
}

void Console::reportRuntimeError(RuntimeErrorCode code) {
  // A message written into a graphics mode would not be seen.
  if (screen_.mode != ScreenMode::Text) {
    screen_.mode = ScreenMode::Text;
    parts_->text.clear();
  }
  std::string module = info_.moduleName;
  if (module.size() < 8) module.resize(8, ' ');
  parts_->text.lineEnd();
  parts_->text.printItem(std::string(errors::message(code)) + " in module " + module, color_);
  parts_->text.lineEnd();
  finishReport();
}

void Console::reportBreak() {
  parts_->keys.clear();
  if (screen_.mode != ScreenMode::Text) {
    screen_.mode = ScreenMode::Text;
    parts_->text.clear();
  }
  parts_->text.printItem("*Break*", color_);
  finishReport();
}

}  // namespace console
