// What the web page must show, made natively: each checkpoint of the browser
// tests' sessions runs through the same programs on a scripted platform, with
// the same keys (translated as the page translates them) and the same frozen
// clock, and the renderer draws the screen it ends on.
//
//   web_expected_frames SCENARIOS DATA_DIR OUT_DIR
//
// For each checkpoint NAME it writes OUT_DIR/NAME.rgba (the frame's pixels)
// and OUT_DIR/NAME.json (its size, the screen's text, the tones played, the
// printed report and whether the programs ended). A checkpoint whose screen
// does not show its expected text is an error: the keys no longer lead where
// the test means them to.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/render/render.h"
#include "console/web/dom_keys.h"
#include "language/language.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"
#include "tests/web/web_scenarios.h"
#include "web/game_programs.h"

namespace {

using grilli::test::ScriptedPlatform;

// The page's clock stands still in the tests, so that the draws that the
// clock seeds are the same in the browser and here. The script's events are
// the browser's key names, translated when they arrive as the page does it,
// on a keyboard with a Break key of its own. A report
// that the browser can neither open as a page nor download fails as the
// page's printer does: only when something was printed.
class PagePlatform : public ScriptedPlatform {
 public:
  PagePlatform(double seconds, bool reportBlocked)
      : ScriptedPlatform(seconds), seconds_(seconds), reportBlocked_(reportBlocked) {}
  double secondsSinceMidnight() override { return seconds_; }
  bool hasBreakKey() const override { return true; }
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override {
    std::vector<console::Key> tokens;
    ScriptedPlatform::collectKeys(maxSeconds, tokens);
    for (const console::Key& token : tokens) {
      const web::PcKey pc = web::translateDomKey(web::scenarioKey(token));
      if (pc.kind == web::PcKey::Kind::Break) {
        breakPending_ = true;
        return;
      }
      if (pc.kind == web::PcKey::Kind::None) throw std::runtime_error("no PC key for " + token);
      keys.push_back(pc.key);
    }
  }
  bool takeBreak() override {
    const bool b = ScriptedPlatform::takeBreak() || breakPending_;
    breakPending_ = false;
    return b;
  }
  console::PrinterStatus printerFinish() override {
    ScriptedPlatform::printerFinish();
    return reportBlocked_ && !printed.empty() ? console::PrinterStatus::OtherFailure
                                              : console::PrinterStatus::Ok;
  }

 private:
  double seconds_;
  bool reportBlocked_;
  bool breakPending_ = false;
};

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

struct Outcome {
  console::Screen screen;
  std::vector<grilli::test::ToneRecord> tones;
  std::string printed;
  bool ended = false;
};

Outcome runTo(const web::Session& session, std::size_t checkpoint) {
  // The page hands the programs the language its player chose.
  if (!language::select(session.language.empty() ? language::kSourceCode : session.language)) {
    throw std::runtime_error("session " + session.name + ": no language " + session.language);
  }
  PagePlatform p(session.clockSeconds, session.popupBlocked && session.downloadBlocked);
  // A key comes this long after the one before it, as the page test presses
  // them, unless a pause of the script holds it back.
  constexpr double kKeyGapSeconds = 0.05;
  double gap = kKeyGapSeconds;
  // The page's new game starts the programs over: only the keys after the
  // last one count. A page loaded again goes on with the same game, as if
  // it had never gone.
  std::size_t from = 0;
  for (std::size_t i = 0; i <= checkpoint; ++i) {
    const auto& keys = session.checkpoints[i].keys;
    if (std::find(keys.begin(), keys.end(), "newgame") != keys.end()) from = i;
  }
  for (std::size_t i = from; i <= checkpoint; ++i) {
    const auto& keys = session.checkpoints[i].keys;
    const auto last = std::find(keys.rbegin(), keys.rend(), "newgame");
    for (auto token = last == keys.rend() ? keys.begin() : last.base(); token != keys.end();
         ++token) {
      if (web::scenarioPageAction(*token) != web::PageAction::None) continue;
      if (const auto pause = web::scenarioPauseSeconds(*token)) {
        gap += *pause;
        continue;
      }
      for (const std::string& key : web::scenarioKeysTogether(*token)) {
        p.key(key, gap);
        gap = 0;
      }
      gap = kKeyGapSeconds;
    }
  }
  web::ProgramHost host = web::gameHost(p);
  Outcome out;
  try {
    host.run(session.program);
    out.ended = true;
  } catch (const grilli::test::ScriptExhausted&) {
  }
  out.screen = host.screen();
  // With no program left the page shows the cursor where the last one left it.
  if (out.ended) render::showCursorAfterLastProgram(out.screen);
  out.tones = p.tones;
  out.printed = p.printed;
  return out;
}

bool write(const std::filesystem::path& dir, const web::Checkpoint& check, const Outcome& out) {
  render::Frame frame;
  render::renderScreen(out.screen, render::BlinkPhase::atFrame(web::kTestVgaFrame), frame);
  std::ofstream pixels(dir / (check.name + ".rgba"), std::ios::binary);
  pixels.write(reinterpret_cast<const char*>(frame.rgba.data()),
               static_cast<std::streamsize>(frame.rgba.size()));

  // How many looks the blink and the cursor give this screen over the VGA's
  // 32-frame cycle, as the page must show them with its clock running.
  std::vector<std::vector<std::uint8_t>> looks;
  for (const std::uint64_t vgaFrame : std::initializer_list<std::uint64_t>{0, 8, 16, 24}) {
    render::Frame look;
    render::renderScreen(out.screen, render::BlinkPhase::atFrame(vgaFrame), look);
    if (std::find(looks.begin(), looks.end(), look.rgba) == looks.end()) looks.push_back(look.rgba);
  }

  std::ostringstream json;
  json.precision(17);
  json << "{\"width\": " << frame.width << ", \"height\": " << frame.height
       << ", \"looks\": " << looks.size() << ", \"ended\": " << (out.ended ? "true" : "false")
       << ", \"text\": " << jsonString(grilli::test::screenText(out.screen))
       << ", \"printed\": " << jsonString(cp437::printerUtf8(out.printed)) << ", \"tones\": [";
  for (std::size_t i = 0; i < out.tones.size(); ++i) {
    json << (i ? ", " : "") << "[" << out.tones[i].hertz << ", " << out.tones[i].seconds << "]";
  }
  json << "]}\n";
  std::ofstream(dir / (check.name + ".json")) << json.str();
  return static_cast<bool>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: web_expected_frames SCENARIOS DATA_DIR OUT_DIR\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<web::Session> sessions = web::parseScenarios(text.str());
    const std::filesystem::path out = std::filesystem::absolute(argv[3]);
    std::filesystem::create_directories(out);
    // The programs read their data files from the current directory.
    std::filesystem::current_path(argv[2]);
    int failures = 0;
    for (const web::Session& session : sessions) {
      for (std::size_t i = 0; i < session.checkpoints.size(); ++i) {
        const web::Checkpoint& check = session.checkpoints[i];
        const Outcome outcome = runTo(session, i);
        const std::string shown = grilli::test::screenText(outcome.screen);
        if (shown.find(check.expectText) == std::string::npos) {
          std::cerr << check.name << ": the screen does not show \"" << check.expectText << "\":\n"
                    << shown << "\n";
          ++failures;
        }
        if (!write(out, check, outcome)) {
          std::cerr << check.name << ": cannot write to " << out << "\n";
          ++failures;
        }
      }
    }
    return failures ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "web_expected_frames: " << e.what() << "\n";
    return 1;
  }
}
