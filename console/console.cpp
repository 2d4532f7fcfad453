#include "console.h"

#include <algorithm>

#include "input_parse.h"
#include "number_format.h"
#include "program_end.h"
#include "runtime_errors.h"
#include "timing.h"

namespace console {

namespace {

// An empty poll first shows the screen and then sleeps this long in the
// platform, so a busy key loop waits in the kernel instead of spinning.
constexpr double kPollWait = 0.01;
// Longest single wait inside pauses and tone waits, so a Break is noticed.
constexpr double kWaitSlice = 0.1;
// The PC's buffer holds 15 keys; ours keeps far more but not without bound.
constexpr std::size_t kMaxBufferedKeys = 4096;
// The short pause before "Hit any key to return to system" takes a key.
constexpr double kReportPause = 0.5;

[[noreturn]] void fail(int code) { throw RuntimeError{code}; }

}  // namespace

Console::Console(Platform& platform, ProgramInfo info)
    : platform_(platform), info_(std::move(info)), text_(screen_) {}

Console::Console(Platform& platform, ProgramInfo info, const Screen& start)
    : platform_(platform), info_(std::move(info)), screen_(start), text_(screen_) {
  screen_.cursorVisible = false;
}

void Console::step() {
  if (platform_.takeBreak()) throw BreakRequested{};
}

void Console::refill(double maxSeconds) {
  incoming_.clear();
  platform_.collectKeys(maxSeconds, incoming_);
  for (auto& k : incoming_) {
    if (keys_.size() < kMaxBufferedKeys) keys_.push_back(std::move(k));
  }
}

void Console::clearScreen() {
  step();
  text_.clear();
  if (screen_.mode == ScreenMode::Graphics320x200) screen_.video.fill(0);
}

void Console::setScreenMode(ScreenMode mode) {
  step();
  if (mode != ScreenMode::Text && mode != ScreenMode::Graphics640x480 &&
      mode != ScreenMode::Graphics320x200)
    fail(errors::kIllegalFunctionCall);
  if (mode == screen_.mode) return;
  screen_.mode = mode;
  text_.clear();
  screen_.video.fill(0);
  screen_.dac = standardPalette13();
  dacIndex_ = 0;
  dacComponent_ = 0;
}

void Console::setColor(int foreground) {
  step();
  if (foreground < 0 || foreground > 31) fail(errors::kIllegalFunctionCall);
  color_ = foreground;
}

void Console::locate(int row, int col) {
  step();
  if (row < 1 || row > kRows || col < 1 || col > kCols) fail(errors::kIllegalFunctionCall);
  screen_.cursorRow = row;
  screen_.cursorCol = col;
}

void Console::printText(std::string_view text, bool lineEnd) {
  step();
  text_.printItem(text, color_);
  if (lineEnd) text_.lineEnd();
}

void Console::printNumber(float value, bool lineEnd) { printText(formatNumber(value), lineEnd); }

Text Console::pollKey() {
  step();
  if (keys_.empty()) {
    platform_.present(screen_);
    refill(kPollWait);
    step();
    if (keys_.empty()) return {};
  }
  Text k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void Console::pause(int seconds) {
  step();
  const double start = platform_.monotonicSeconds();
  const std::size_t before = keys_.size();
  platform_.present(screen_);
  for (;;) {
    double wait = kWaitSlice;
    if (seconds > 0) {
      const double left = seconds - (platform_.monotonicSeconds() - start);
      if (left <= 0) return;
      wait = std::min(wait, left);
    }
    refill(wait);
    step();
    if (keys_.size() > before) return;
  }
}

void Console::tone(int hertz, float ticks) {
  step();
  const long units = timing::toneUnits(ticks);
  if (units <= 0) return;
  const bool waits = platform_.monotonicSeconds() < toneEnd_;
  if (waits) {
    platform_.present(screen_);
    for (double now; (now = platform_.monotonicSeconds()) < toneEnd_;) {
      refill(std::min(kWaitSlice, toneEnd_ - now));
      step();
    }
  }
  const double seconds = timing::toneSeconds(units);
  // Back to back: a tone that waited starts where the one before it ends,
  // not where the wait for it happened to return (however late the platform
  // woke), so a run of tones keeps its pace.
  toneEnd_ = (waits ? toneEnd_ : std::max(platform_.monotonicSeconds(), toneEnd_)) + seconds;
  platform_.playTone(hertz, seconds);
}

float Console::clock() {
  step();
  return timing::clockValue(platform_.secondsSinceMidnight());
}

void Console::reseed(double x) {
  step();
  random_.reseed(x);
}

float Console::random() {
  step();
  return random_.next();
}

Text Console::charText(int code) {
  if (code < 0 || code > 255) fail(errors::kIllegalFunctionCall);
  return Text(1, static_cast<char>(static_cast<unsigned char>(code)));
}

void Console::checkPrinter(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::Ok: return;
    case PrinterStatus::NotReady: fail(errors::kDeviceTimeout);
    case PrinterStatus::OutOfPaper: fail(errors::kOutOfPaper);
    case PrinterStatus::WriteFault: fail(errors::kDeviceFault);
    case PrinterStatus::OtherFailure: fail(errors::kDeviceIoError);
  }
  fail(errors::kDeviceIoError);
}

void Console::printerText(std::string_view text, bool lineEnd) {
  step();
  std::string bytes = printer_.item(text);
  if (lineEnd) bytes += printer_.lineEnd();
  checkPrinter(platform_.printerWrite(bytes));
}

void Console::printerNumber(float value, bool lineEnd) { printerText(formatNumber(value), lineEnd); }

void Console::finishPrinter() { checkPrinter(platform_.printerFinish()); }

void Console::runCommand(std::string_view commandLine) {
  step();
  platform_.present(screen_);
  switch (platform_.runShell(commandLine)) {
    case ShellStatus::Ran: break;
    case ShellStatus::OutOfMemory: fail(errors::kOutOfMemory);
    case ShellStatus::CannotStart: fail(errors::kIllegalFunctionCall);
  }
  step();
}

int execFailureCode(ExecStatus status) {
  switch (status) {
    case ExecStatus::NotFound: return errors::kFileNotFound;
    case ExecStatus::TooManyFiles: return errors::kTooManyFiles;
    case ExecStatus::AccessDenied:
    case ExecStatus::OtherFailure:
    case ExecStatus::Ok: break;
  }
  return errors::kPathFileAccess;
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

void Console::portOut(int port, int value) {
  step();
  if (port == 0x3C8) {
    dacIndex_ = value & 0xFF;
    dacComponent_ = 0;
  } else if (port == 0x3C9) {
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

namespace {
constexpr int kScreenCells = kScrollRows * kCols;  // the scrolling view
}

void Console::showLine(const LineEditor& editor, int& base, std::size_t& shown) {
  const std::string& text = editor.text();
  // A line that runs past row 24 scrolls the view, as typing would.
  while (base < kScreenCells && base + static_cast<int>(text.size()) > kScreenCells) {
    screen_.cursorRow = kScrollRows;
    screen_.cursorCol = kCols + 1;
    text_.lineEnd();
    base -= kCols;
  }
  auto put = [&](int linear, std::uint8_t ch) {
    if (linear < 0 || linear >= kRows * kCols) return;
    screen_.cells[static_cast<std::size_t>(linear)] = Cell{ch, static_cast<std::uint8_t>(color_)};
  };
  for (std::size_t i = 0; i < text.size(); ++i) put(base + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
  for (std::size_t i = text.size(); i < shown; ++i) put(base + static_cast<int>(i), ' ');
  shown = text.size();
  const int at = std::min(base + static_cast<int>(editor.cursor()), kRows * kCols - 1);
  if (at > base && at % kCols == 0 && editor.cursor() == text.size()) {
    screen_.cursorRow = at / kCols;
    screen_.cursorCol = kCols + 1;
  } else {
    screen_.cursorRow = at / kCols + 1;
    screen_.cursorCol = at % kCols + 1;
  }
}

std::string Console::readLine() {
  LineEditor editor;
  int base = (screen_.cursorRow - 1) * kCols + (screen_.cursorCol - 1);
  std::size_t shown = 0;
  screen_.cursorVisible = true;
  showLine(editor, base, shown);
  for (;;) {
    if (keys_.empty()) {
      platform_.present(screen_);
      refill(kWaitSlice);
      step();
      continue;
    }
    const Key key = std::move(keys_.front());
    keys_.pop_front();
    const auto result = editor.apply(key);
    if (result == LineEditor::Result::Done) break;
    if (result == LineEditor::Result::Bell) platform_.bell();
    showLine(editor, base, shown);
  }
  screen_.cursorVisible = false;
  // The cursor goes to the end of the line before the line end.
  LineEditor atEnd = editor;
  atEnd.apply(extendedKey(scan::kEnd));
  showLine(atEnd, base, shown);
  text_.lineEnd();
  return editor.text();
}

float Console::inputNumber(std::string_view prompt) {
  for (;;) {
    printText(std::string(prompt) + "? ", false);
    const NumberParse parsed = parseNumberLine(readLine());
    if (parsed.status == NumberParse::Status::Ok) return parsed.value;
    text_.lineEnd();
    if (parsed.status == NumberParse::Status::Overflow) {
      text_.printItem("Overflow", color_);
      text_.lineEnd();
    }
    text_.printItem("Redo from start", color_);
    text_.lineEnd();
  }
}

Text Console::inputText(std::string_view prompt) {
  for (;;) {
    printText(std::string(prompt) + "? ", false);
    if (auto text = parseTextLine(readLine())) return *text;
    text_.lineEnd();
    text_.printItem("Redo from start", color_);
    text_.lineEnd();
  }
}

// ---- the fatal ends -------------------------------------------------------

void Console::finishReport() {
  text_.lineEnd();
  text_.printItem("Hit any key to return to system", color_);
  platform_.present(screen_);
  const double start = platform_.monotonicSeconds();
  for (double now; (now = platform_.monotonicSeconds()) - start < kReportPause;) {
    refill(kReportPause - (now - start));
    if (platform_.takeBreak()) break;
  }
  keys_.clear();
  for (;;) {
    if (!keys_.empty() || platform_.takeBreak()) break;
    platform_.present(screen_);
    refill(kWaitSlice);
  }
  keys_.clear();
  text_.lineEnd();
  screen_.cursorVisible = false;
  platform_.present(screen_);
}

void Console::reportRuntimeError(int code) {
  // A message written into a graphics mode would not be seen.
  if (screen_.mode != ScreenMode::Text) {
    screen_.mode = ScreenMode::Text;
    text_.clear();
  }
  std::string module = info_.moduleName;
  if (module.size() < 8) module.resize(8, ' ');
  text_.lineEnd();
  text_.printItem(std::string(errors::message(code)) + " in module " + module, color_);
  text_.lineEnd();
  finishReport();
}

void Console::reportBreak() {
  keys_.clear();
  if (screen_.mode != ScreenMode::Text) {
    screen_.mode = ScreenMode::Text;
    text_.clear();
  }
  text_.printItem("*Break*", color_);
  finishReport();
}

}  // namespace console
