// The browser tests' sessions, as tests/web/scenarios.txt writes them, for
// the native tool that makes the expected frames. The page test reads the
// same file (page_test.js).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/web/dom_keys.h"

namespace web {

// The VGA frame counter that the tests fix in the page: blink and cursor on.
inline constexpr std::uint64_t kTestVgaFrame = 0;

struct Checkpoint {
  std::string name;
  // The browser's key names; "Space" is a blank, "Control+c" the key with
  // Ctrl, "ime:ä" the key typed on a phone's own keyboard, "x,y" keys that
  // reach the page together (see scenarioKeysTogether).
  std::vector<std::string> keys;
  std::string expectText;  // UTF-8, somewhere on the screen
};

struct Session {
  std::string name;
  std::string program;
  double clockSeconds = 0;
  // The browser refuses to open the printed report as a page (a popup
  // blocker), and can also not download it as a file.
  bool popupBlocked = false;
  bool downloadBlocked = false;
  // The language the player chose ("lang=en" opens the page with ?lang=en,
  // "choose=en" chooses it with the page's control); empty: none, Finnish.
  std::string language;
  std::vector<Checkpoint> checkpoints;
};

// Throws std::runtime_error on a line it cannot read. A key named "@NAME"
// stands for the keys of the line "keys NAME | KEYS" above it.
std::vector<Session> parseScenarios(std::string_view text);

// The keydown event that a key name of the file stands for.
DomKey scenarioKey(const std::string& token);

// The keys of a token "x,y,z", which reach the page in one go; a token of
// one key is that key alone.
std::vector<std::string> scenarioKeysTogether(const std::string& token);

// The seconds of a token "+Ns" (no key for N seconds before the next one),
// or nothing for a key name.
std::optional<double> scenarioPauseSeconds(const std::string& token);

// What a token does to the page instead of pressing a key: "reload" loads
// the page again, "reopen" closes it and opens it again in a new tab, as a
// player comes back to it (the game goes on); "second" opens the site in a
// second page meanwhile (the first's game goes on); "newgame" presses the
// page's control that starts a new game (the programs start over).
enum class PageAction { None, Reload, Reopen, SecondPage, NewGame };
PageAction scenarioPageAction(const std::string& token);

}  // namespace web
