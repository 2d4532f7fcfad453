// A small program on the real console: it shows every glyph and colour,
// lists the keys it reads, and on a key exercises one way of reaching the
// world or of ending. Used by hand and by the end-to-end tests.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/terminal/terminal_program.h"

namespace {

using namespace cp437::literals;

// The log takes rows 17 to 24, which leaves row 25 free for the latest key.
constexpr int kLogTop = 17;
constexpr int kLogRows = 8;

std::string hexKey(const std::string& key) {
  std::string out;
  for (char c : key) {
    char buffer[4];
    // The cast through unsigned char stops sign extension where char is signed: byte 84h prints as
    // 84, not FFFFFF84. The buffer holds exactly a space, two digits and the terminating null.
    std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += buffer;
  }
  return out;
}

void drawStatic(console::Console& con) {
  con.clearScreen();
  con.setColor(14);
  con.printText("Päätteen koe: merkit, värit ja näppäimet"_cp);
  con.setColor(7);
  for (int row = 0; row < 8; ++row) {
    con.locate(3 + row, 1);
    char label[8];
    std::snprintf(label, sizeof label, "%02X ", row * 32);
    con.printText(label, false);
    std::string line;
    // The first row begins with byte 0, so the text has to be a std::string, which carries its
    // length; as a C string it would end before its first glyph.
    for (int b = row * 32; b < row * 32 + 32; ++b) line += static_cast<char>(b);
    con.printText(line, false);
  }
  con.locate(12, 1);
  con.printText("Värit: "_cp, false);
  for (int c = 0; c < 32; ++c) {
    con.setColor(c);
    con.printText(std::string(1, "0123456789ABCDEF"[c & 15]), false);
  }
  con.setColor(7);
  con.locate(14, 1);
  con.printText("q loppu  e virhe  s komento  x vaihto  p tulostus  t ääni  i syöte"_cp);
  con.printText("w tauko  b kiire  k kaatuminen  g grafiikka"_cp);
  con.locate(kLogTop - 1, 1);
  con.printText("Näppäimet:"_cp, false);
}

void drawLog(console::Console& con, const std::deque<std::string>& log) {
  // Row 25 lies outside the scrolling rows: it must survive every end.
  con.locate(25, 1);
  con.setColor(2);
  std::string last = "Viimeisin: " + (log.empty() ? std::string("-") : log.back());
  // Padding to 40 wipes what a longer earlier text left on the row; anything beyond 40 is cut.
  last.resize(40, ' ');
  con.printText(last, false);
  con.setColor(7);
  for (int i = 0; i < kLogRows; ++i) {
    con.locate(kLogTop + i, 1);
    std::string line = i < static_cast<int>(log.size()) ? log[static_cast<std::size_t>(i)] : "";
    line.resize(40, ' ');
    con.printText(line, false);
  }
}

void busyFor(double seconds) {
  // Work without a single console call, as a program busy computing.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  volatile unsigned long spin = 0;
  while (std::chrono::steady_clock::now() < end) spin = spin + 1;
}

void demo(console::Console& con) {
  drawStatic(con);
  std::deque<std::string> log;
  drawLog(con, log);
  int count = 0;
  // The loop has no break: it goes on until something called in it does not return.
  for (;;) {
    const std::string key = con.pollKey();
    if (key.empty()) continue;
    // The number keeps counting after old entries drop out, so repeated keys stay distinct. If the
    // ninth key is q, it is logged as "#9 71" and pushes out entry #1.
    log.push_back("#" + std::to_string(++count) + " " + hexKey(key));
    if (log.size() > kLogRows) log.pop_front();
    // Drawn before the key is acted on, so a key that ends the program is already in the log.
    drawLog(con, log);
    if (key == "q") con.endProgram();
    if (key == "e") con.locate(0, 0);
    if (key == "s") con.runCommand("apu");
    if (key == "x") con.runProgram("toinen.PEL");
    if (key == "p") {
      con.printerText("Tulostus: äö ÄÖ å ░▒▓ │┤╗"_cp);
      con.printerText("Kassa: "_cp, false);
      con.printerNumber(750.5f);
    }
    if (key == "t") {
      con.tone(440, 9.1f);
      con.tone(880, 4.55f);
    }
    if (key == "i") {
      con.locate(15, 1);
      const std::string answer = con.inputText("Nimi"_cp);
      con.locate(15, 1);
      // The trailing spaces cover what the prompt and the typed answer left on the row.
      con.printText("Vastaus: [" + answer + "]" + std::string(60, ' '), false);
    }
    if (key == "w") con.pause(10);
    if (key == "b") busyFor(1.5);
    // abort runs no destructors, so here only a signal handler can give the terminal back.
    if (key == "k") std::abort();
    if (key == "g") {
      con.setScreenMode(console::ScreenMode::Graphics320x200);
      con.pause(0);
      con.setScreenMode(console::ScreenMode::Text);
      drawStatic(con);
      drawLog(con, log);
    }
  }
}

}  // namespace

int main() { return terminal::runTerminalProgram({"DEMO"}, demo); }
