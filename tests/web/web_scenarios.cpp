/*
 * Turns the text of the browser tests' scenarios into sessions with their checkpoints, and decodes
 * single key tokens. parseScenarios goes line by line: a keys line stores a sequence under a name,
 * a session line starts a session, and a check line adds to the latest one. So a name must stand
 * above its use and a session above its checkpoints. The checkpoints keep their tokens as text;
 * the other public functions each take one token and read it as a pause, a page action, keys
 * pressed together or a key event.
 */
#include "tests/web/web_scenarios.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace web {

namespace {

// Cuts blanks but not tabs. Text of blanks alone must return early, since substr throws when it
// starts at npos.
std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// Gives at least one part, even for empty text, so a caller may read parts[0] unchecked. "a | b |"
// gives "a", "b" and an empty third part.
std::vector<std::string> split(std::string_view s, char by) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = s.find(by, start);
    parts.push_back(trimmed(s.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

std::vector<Session> parseScenarios(std::string_view text) {
  std::vector<Session> sessions;
  // Names hold for the whole text, across sessions. A later keys line with the same name replaces
  // the sequence for the lines below it.
  std::map<std::string, std::vector<std::string>> named;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so the number in an error is the line's
    // place in the text.
    ++number;
    if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
    const auto fail = [&](const char* why) {
      throw std::runtime_error("scenarios line " + std::to_string(number) + ": " + why);
    };
    const std::vector<std::string> fields = split(line, '|');
    const std::vector<std::string> head = words(fields[0]);
    const auto keys = [&](const std::string& field) {
      std::vector<std::string> out;
      for (const std::string& token : words(field)) {
        if (!token.starts_with('@')) {
          out.push_back(token);
          continue;
        }
        const auto found = named.find(token.substr(1));
        if (found == named.end()) fail("a key sequence that no keys line names");
        // Stored sequences are already expanded, so this needs no recursion: after "keys A | x y",
        // the line "keys B | @A z" stores x y z.
        out.insert(out.end(), found->second.begin(), found->second.end());
      }
      return out;
    };
    if (head.size() >= 4 && head[0] == "session" && fields.size() == 1) {
      Session s;
      s.name = head[1];
      s.program = head[2];
      s.clockSeconds = std::stod(head[3]);
      for (std::size_t i = 4; i < head.size(); ++i) {
        if (head[i] == "popup-blocked") {
          s.popupBlocked = true;
        } else if (head[i] == "no-download") {
          s.downloadBlocked = true;
        } else if (head[i].starts_with("lang=") || head[i].starts_with("choose=")) {
          // Both spellings fill the same field, and the last one on the line wins. "lang=en" has
          // its '=' at 4, so the language starts at 5.
          s.language = head[i].substr(head[i].find('=') + 1);
          if (s.language.empty()) fail("a language option without a language");
        } else if (head[i] == "touch" || head[i] == "offline" || head[i] == "no-offscreen") {
          // How the page is opened and the keys reach it; the machine gets
          // the same keys.
        } else {
          fail("unknown session option");
        }
      }
      sessions.push_back(std::move(s));
    } else if (head.size() == 2 && head[0] == "keys" && fields.size() == 2) {
      // The right side is evaluated first, so "keys A | @A x" extends an earlier A and fails when
      // there is none.
      named[head[1]] = keys(fields[1]);
    } else if (head.size() == 2 && head[0] == "check" && fields.size() == 3) {
      if (sessions.empty()) fail("a checkpoint before any session");
      sessions.back().checkpoints.push_back({head[1], keys(fields[1]), fields[2]});
    } else {
      fail("neither a session nor a checkpoint");
    }
  }
  return sessions;
}

std::optional<double> scenarioPauseSeconds(const std::string& token) {
  // "+1s" is the shortest pause; the key "+" alone is too short and stays a key name.
  if (token.size() < 3 || token.front() != '+' || token.back() != 's') return std::nullopt;
  std::size_t used = 0;
  const double seconds = std::stod(token.substr(1), &used);
  // The number must fill all between '+' and 's': for "+1.5s" stod uses 3 characters of a
  // 5-character token, and 5 - 2 = 3. "+1x2s" uses 1 and throws.
  if (used != token.size() - 2 || seconds < 0) throw std::runtime_error("a bad pause: " + token);
  return seconds;
}

PageAction scenarioPageAction(const std::string& token) {
  if (token == "reload") return PageAction::Reload;
  if (token == "reopen") return PageAction::Reopen;
  if (token == "newgame") return PageAction::NewGame;
  if (token == "second") return PageAction::SecondPage;
  return PageAction::None;
}

std::vector<std::string> scenarioKeysTogether(const std::string& token) {
  std::vector<std::string> keys;
  std::size_t from = 0;
  for (std::size_t comma; (comma = token.find(',', from)) != std::string::npos; from = comma + 1) {
    keys.push_back(token.substr(from, comma - from));
  }
  keys.push_back(token.substr(from));
  // "a,,b" is refused, and so is a lone ",", which splits into two empty keys.
  if (keys.size() > 1 && std::find(keys.begin(), keys.end(), "") != keys.end()) {
    throw std::runtime_error("an empty key among keys together: " + token);
  }
  return keys;
}

DomKey scenarioKey(const std::string& token) {
  DomKey key;
  std::string name = token;
  // "ime:ä": typed on the device's own keyboard, the same key for the machine.
  if (constexpr std::string_view kIme = "ime:";
      name.size() > kIme.size() && name.starts_with(kIme)) {
    name.erase(0, kIme.size());
  }
  // "Control+c": the key with Ctrl held.
  if (constexpr std::string_view kCtrl = "Control+";
      name.size() > kCtrl.size() && name.starts_with(kCtrl)) {
    key.ctrl = true;
    name.erase(0, kCtrl.size());
  }
  key.key = name == "Space" ? " " : name;
  if (name == "Pause") key.code = "Pause";
  return key;
}

}  // namespace web
