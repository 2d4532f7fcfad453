#include "console/terminal/terminal_caps.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace terminal {

namespace {

// The kitty graphics query: a 1x1 image that is only checked, never kept,
// under an id of its own so that its reply is recognised.
constexpr std::string_view kKittyQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
constexpr std::string_view kKittyReplyId = "i=31";
constexpr std::string_view kCellSizeQuery = "\033[16t";
constexpr std::string_view kDeviceAttributesQuery = "\033[c";

// Konsole shows sixel images from this version on but leaves them out of
// its device attributes.
constexpr int kKonsoleSixelVersion = 220400;

constexpr char kEsc = '\033';

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// A terminal multiplexer, whether or not its variables reached us (ssh
// from inside one passes TERM but not TMUX or STY).
bool insideMultiplexer(const TerminalHints& h) {
  return h.insideTmux || h.insideScreen || startsWith(h.term, "screen") ||
         startsWith(h.term, "tmux");
}

// A console that knows no APC string and would print the kitty query.
bool plainConsole(std::string_view term) {
  return term.empty() || term == "dumb" || startsWith(term, "linux") || startsWith(term, "vt52");
}

std::optional<int> number(std::string_view s) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = s.find(separator);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// One control sequence at the start of `s` (which begins with ESC): its
// length, or 0 when it is cut off.
struct Sequence {
  std::size_t length = 0;
  char kind = 0;            // '[' CSI, '_' APC, or the character after ESC
  std::string_view params;  // CSI: the parameter bytes; APC: the whole string
  char final = 0;           // CSI: the final byte
};

Sequence readSequence(std::string_view s) {
  Sequence seq;
  if (s.size() < 2) return seq;
  seq.kind = s[1];
  if (seq.kind == '[') {
    std::size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const std::size_t paramsEnd = i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i >= s.size()) return seq;
    seq.params = s.substr(2, paramsEnd - 2);
    seq.final = s[i];
    seq.length = i + 1;
    return seq;
  }
  if (seq.kind == '_' || seq.kind == 'P' || seq.kind == ']') {
    // A string up to ST (ESC \) or BEL.
    for (std::size_t i = 2; i < s.size(); ++i) {
      if (s[i] == '\a') {
        seq.params = s.substr(2, i - 2);
        seq.length = i + 1;
        return seq;
      }
      if (s[i] == kEsc && i + 1 < s.size() && s[i + 1] == '\\') {
        seq.params = s.substr(2, i - 2);
        seq.length = i + 2;
        return seq;
      }
    }
    return seq;
  }
  if (seq.kind == 'O') {
    if (s.size() < 3) return seq;
    seq.length = 3;
    return seq;
  }
  seq.length = 2;
  return seq;
}

bool isDeviceAttributes(const Sequence& seq) {
  return seq.kind == '[' && seq.final == 'c' && startsWith(seq.params, "?");
}

}  // namespace

TerminalHints hintsFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  auto text = [&getenv](const char* name) {
    const char* value = getenv(name);
    return value ? std::string(value) : std::string();
  };
  auto present = [&getenv](const char* name) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0';
  };
  TerminalHints h;
  h.term = text("TERM");
  h.colorTerm = text("COLORTERM");
  h.graphics = text(kGraphicsVariable);
  h.konsoleVersion = text("KONSOLE_VERSION");
  h.insideTmux = present("TMUX");
  h.insideScreen = present("STY");
  return h;
}

std::optional<PictureProtocol> forcedProtocol(std::string_view value) {
  for (const PictureProtocol p :
       {PictureProtocol::Blocks, PictureProtocol::Sixel, PictureProtocol::Kitty}) {
    if (equalsIgnoringCase(value, protocolName(p))) return p;
  }
  return std::nullopt;
}

std::string_view protocolName(PictureProtocol protocol) {
  switch (protocol) {
    case PictureProtocol::Sixel: return "sixel";
    case PictureProtocol::Kitty: return "kitty";
    case PictureProtocol::Blocks: break;
  }
  return "blocks";
}

std::string_view terminalQuery() {
  static const std::string kQuery =
      std::string(kKittyQuery) + std::string(kCellSizeQuery) + std::string(kDeviceAttributesQuery);
  return kQuery;
}

bool needsQuery(const TerminalHints& hints, bool cellSizeKnown) {
  if (plainConsole(hints.term)) return false;
  if (const auto forced = forcedProtocol(hints.graphics)) {
    // Only the cell size may be missing for a picture of the player's choice.
    return *forced != PictureProtocol::Blocks && !cellSizeKnown;
  }
  return !insideMultiplexer(hints);
}

TerminalAnswers parseAnswers(std::string_view bytes) {
  TerminalAnswers a;
  while (!bytes.empty()) {
    const std::size_t esc = bytes.find(kEsc);
    a.other += bytes.substr(0, esc);
    if (esc == std::string_view::npos) break;
    bytes.remove_prefix(esc);
    const Sequence seq = readSequence(bytes);
    if (seq.length == 0) {
      a.unfinished = bytes;  // cut off: part of a late reply, not a key
      break;
    }
    const std::string_view whole = bytes.substr(0, seq.length);
    bytes.remove_prefix(seq.length);
    if (isDeviceAttributes(seq)) {
      a.deviceAttributes = true;
      for (const std::string_view p : split(seq.params.substr(1), ';')) a.sixel |= p == "4";
    } else if (seq.kind == '_') {
      // Any answer under the query's id, "OK" or an error, comes from a
      // terminal that speaks the protocol.
      if (startsWith(seq.params, "G")) {
        const std::string_view keys = seq.params.substr(1, seq.params.find(';') - 1);
        for (const std::string_view k : split(keys, ',')) a.kitty |= k == kKittyReplyId;
      }
    } else if (seq.kind == '[' && seq.final == 't') {
      const std::vector<std::string_view> p = split(seq.params, ';');
      if (p.size() == 3 && p[0] == "6") {
        const auto height = number(p[1]), width = number(p[2]);
        if (height && width && *height > 0 && *width > 0 && *height < 1000 && *width < 1000) {
          a.cell = {*width, *height};
        }
      }
    } else if (seq.kind != 'P' && seq.kind != ']') {
      a.other += whole;  // a key's sequence
    }
  }
  return a;
}

bool answerComplete(std::string_view bytes) {
  for (std::size_t at = bytes.find(kEsc); at != std::string_view::npos;
       at = bytes.find(kEsc, at + 1)) {
    const Sequence seq = readSequence(bytes.substr(at));
    if (seq.length > 0 && isDeviceAttributes(seq)) return true;
  }
  return false;
}

TerminalCaps detectCaps(const TerminalHints& hints, const std::optional<TerminalAnswers>& answers) {
  TerminalCaps caps;
  const bool trueColorClaimed = equalsIgnoringCase(hints.colorTerm, "truecolor") ||
                                equalsIgnoringCase(hints.colorTerm, "24bit");
  // screen passes no 24-bit colour on, whatever the terminal around it
  // takes; tmux does. The 16 colours need 16 colour numbers of the
  // description to stand for them.
  if (hints.terminfoColors >= 256) {
    caps.indexedColors = ColorDepth::Colors256;
  } else if (hints.terminfoColors >= 16) {
    caps.indexedColors = ColorDepth::Colors16;
  }
  const bool trueColor = hints.terminfoDirectColor ||
                         (trueColorClaimed && !hints.insideScreen && hints.terminfoColors >= 16);
  caps.colors = trueColor ? ColorDepth::TrueColor : caps.indexedColors;

  if (const auto forced = forcedProtocol(hints.graphics)) {
    caps.picture = *forced;
  } else if (!insideMultiplexer(hints) && answers) {
    const bool konsoleSixel = number(hints.konsoleVersion).value_or(0) >= kKonsoleSixelVersion;
    // The kitty protocol first: it keeps every colour exact, where sixel
    // registers round to whole percent.
    if (answers->kitty) {
      caps.picture = PictureProtocol::Kitty;
    } else if (answers->sixel || (answers->deviceAttributes && konsoleSixel)) {
      caps.picture = PictureProtocol::Sixel;
    }
  }
  return caps;
}

}  // namespace terminal
