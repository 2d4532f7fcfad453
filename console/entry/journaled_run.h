// A program of the game's chain run with the journal that the environment
// asks for. The ossin-grillikoju command asks for one (GRILLI_JOURNAL=keep,
// or new to set an unfinished game aside and start over) or to watch one
// (GRILLI_REPLAY=FILE); an exec hands the journal on to the next program of
// the chain (GRILLI_JOURNAL_HANDOVER). The program takes them out of its
// environment at once, so that no program it starts through the shell (the
// day's animation) sees them; without any it runs as it is.
//
// Kept, the journal lies in the state directory (sys::stateDirectory), one
// game at a time: a second game started meanwhile says so in one line and
// plays without one. An unfinished journal is resumed, from the start of its
// chain (a chain begun in the launcher resumes there, whichever program was
// asked for), and goes on live where it ends; a chain that ends by itself
// (the credits, a game won or lost, a run-time error's or a Break's key)
// moves it to last.journal. A journal that is no journal of this build, or
// does not fit the programs, is moved aside as journal.bad, said in one
// line on standard error when the game is over, and the game starts afresh.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace entry {

inline constexpr char kJournalVariable[] = "GRILLI_JOURNAL";
inline constexpr char kReplayVariable[] = "GRILLI_REPLAY";
inline constexpr char kHandoverVariable[] = "GRILLI_JOURNAL_HANDOVER";
// What a program of the chain had to tell the player, for the one that an
// exec starts in its place to tell at its end.
inline constexpr char kToTellVariable[] = "GRILLI_JOURNAL_SAID";

// Runs the program on `world` as the environment asks. `chain` holds the
// program files a chain may start at; `showResumed` tells the player beside
// the screen that an interrupted game goes on, if it is not empty.
int runJournaled(console::Platform& world, const console::ProgramInfo& info,
                 const std::function<void(console::Console&)>& body,
                 const std::vector<std::string>& chain, const std::function<void()>& showResumed);

// What the journal had to tell the player (a journal it could not replay,
// another game that keeps one, ...), one line each on standard error: when
// the program has given its display back, so that the lines stay in sight.
void tellWhatTheJournalSaid();

}  // namespace entry
