#include "tools/play/animation.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "console/cp437.h"
#include "console/screen.h"
#include "language/message.h"

namespace play {

namespace {

// Takes a whole decimal number in [lo, hi] from the front of `s`, up to the
// next blank or the end; advances past the number and one blank after it.
bool takeNumber(std::string_view& s, int lo, int hi, int& out, bool lastField) {
  const std::size_t end = lastField ? s.size() : s.find(' ');
  if (end == 0 || end == std::string_view::npos) return false;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + end, value);
  if (ec != std::errc{} || ptr != s.data() + end || value < lo || value > hi) return false;
  out = value;
  s.remove_prefix(lastField ? end : end + 1);
  return true;
}

// UTF-8 text to code page 437 bytes; false on malformed UTF-8, a control
// character or a character the code page lacks.
bool toScreenBytes(std::string_view utf8, std::string& out) {
  // In UTF-8 every byte below 80h is the ASCII character itself.
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  if (std::any_of(utf8.begin(), utf8.end(), control)) return false;
  const std::optional<std::string> bytes = cp437::fromUtf8Exactly(utf8);
  if (!bytes) return false;
  out += *bytes;
  return true;
}

// What is wrong with a line, as a marked text, when it is no command.
std::variant<Command, std::string_view> parseCommand(std::string_view line) {
  const std::size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  std::string_view rest = blank == std::string_view::npos ? "" : line.substr(blank + 1);
  if (word == "clear") {
    if (blank != std::string_view::npos) return MSG("clear ei ota lukuja");
    return Command{ClearCommand{}};
  }
  if (word == "show") {
    ShowCommand show;
    if (!takeNumber(rest, 0, kMaxShowMillis, show.millis, true)) {
      return MSG("show: aika 0-10000 ms");
    }
    return Command{show};
  }
  if (word == "text") {
    TextCommand text;
    if (!takeNumber(rest, 1, console::kRows, text.row, false) ||
        !takeNumber(rest, 1, console::kCols, text.col, false) ||
        !takeNumber(rest, 0, 15, text.color, false)) {
      return MSG("text: rivi 1-25, sarake 1-80, väri 0-15");
    }
    if (rest.empty() || !toScreenBytes(rest, text.bytes)) {
      return MSG("text: teksti puuttuu tai merkki ei kelpaa");
    }
    if (text.col - 1 + static_cast<int>(text.bytes.size()) > console::kCols) {
      return MSG("text: teksti ei mahdu riville");
    }
    return Command{std::move(text)};
  }
  return MSG("tuntematon komento");
}

}  // namespace

ParseResult parseAnimation(std::string_view fileText) {
  Animation animation;
  int lineNo = 0;
  while (!fileText.empty()) {
    ++lineNo;
    const std::size_t nl = fileText.find('\n');
    std::string_view line = fileText.substr(0, nl);
    fileText.remove_prefix(nl == std::string_view::npos ? fileText.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line != kMagicLine) return ParseError{1, MSG("ei animaatiotiedosto")};
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    auto command = parseCommand(line);
    if (auto* reason = std::get_if<std::string_view>(&command)) {
      return ParseError{lineNo, *reason};
    }
    animation.commands.push_back(std::move(std::get<Command>(command)));
  }
  if (lineNo == 0) return ParseError{1, MSG("tiedosto on tyhjä")};
  return animation;
}

long totalMillis(const Animation& animation) {
  long total = 0;
  for (const Command& c : animation.commands) {
    if (const auto* show = std::get_if<ShowCommand>(&c)) total += show->millis;
  }
  return total;
}

}  // namespace play
