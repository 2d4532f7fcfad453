// What the player's terminal can show beyond plain cells: the PC's exact
// colours (24-bit colour) and the 320x200 picture in real pixels (sixel or
// the kitty graphics protocol). Decided once at start-up from the
// environment, the terminal's description and the terminal's own answers
// to a few queries; nothing here touches the terminal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

enum class ColorDepth { Colors8, Colors16, Colors256, TrueColor };
enum class PictureProtocol { Blocks, Sixel, Kitty };

// The environment variable with which a player whose terminal misreports
// itself picks the picture's protocol: auto, sixel, kitty or blocks.
inline constexpr const char* kGraphicsVariable = "GRILLI_GRAPHICS";

// The size of one character cell in pixels; 0 x 0 when unknown.
struct CellSize {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

// What the environment and the terminal's description say.
struct TerminalHints {
  std::string term;                  // TERM
  std::string colorTerm;             // COLORTERM
  std::string graphics;              // GRILLI_GRAPHICS
  std::string konsoleVersion;        // KONSOLE_VERSION
  bool insideTmux = false;           // TMUX
  bool insideScreen = false;         // STY
  int terminfoColors = 0;            // the description's number of colours
  bool terminfoDirectColor = false;  // the description takes 24-bit colour values
};

// The hints from environment variables through `getenv`; the terminfo
// fields are left to the caller.
TerminalHints hintsFromEnvironment(const std::function<const char*(const char*)>& getenv);

// The player's choice through GRILLI_GRAPHICS; nothing for "auto", for an
// unknown word and when the variable is not set.
std::optional<PictureProtocol> forcedProtocol(std::string_view value);
std::string_view protocolName(PictureProtocol protocol);

// What the terminal is asked, in the order in which it answers: the kitty
// graphics query, the cell size (CSI 16 t) and last the primary device
// attributes (DA1), which every terminal answers and so ends the wait.
std::string_view terminalQuery();

// Whether the terminal needs to be asked at all: not when the protocol is
// decided already (forced, or inside tmux or screen, which show no pixels of
// their own), and not on a console that would print the queries as text.
bool needsQuery(const TerminalHints& hints, bool cellSizeKnown);

// What the terminal answered, read out of the bytes that came back.
struct TerminalAnswers {
  bool deviceAttributes = false;  // a complete DA1 reply
  bool sixel = false;             // DA1 lists 4
  bool kitty = false;             // a reply to the kitty graphics query
  CellSize cell;                  // from the CSI 16 t reply
  std::string other;              // bytes that belong to no reply: keys typed meanwhile
  // The start of a reply that the wait cut off, after `other`: its rest comes
  // with the keys, and the two belong together.
  std::string unfinished;
};
TerminalAnswers parseAnswers(std::string_view bytes);

// Whether `bytes` hold the DA1 reply, after which nothing more comes.
bool answerComplete(std::string_view bytes);

struct TerminalCaps {
  ColorDepth colors = ColorDepth::Colors8;
  // The colours where 24-bit colour needs a description of the program's
  // own and none can be made: the description's own colour numbers.
  ColorDepth indexedColors = ColorDepth::Colors8;
  PictureProtocol picture = PictureProtocol::Blocks;
};

// The best of each the terminal offers; `answers` is nothing when the
// terminal was not asked or did not answer in time.
TerminalCaps detectCaps(const TerminalHints& hints, const std::optional<TerminalAnswers>& answers);

}  // namespace terminal
