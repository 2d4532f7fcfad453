// The page's game with its journal in the browser's storage of the site: the
// programs run on a journal layered over the host of all the programs, so
// that a page closed, reloaded or discarded by the browser opens again at
// the very screen it left. An unfinished journal is resumed from the start
// of its chain, whatever program the page's address names; a chain that
// ends by itself sets its journal aside as the last game's; a journal that
// cannot be replayed is set aside as a bad one, and the page's status line
// says so while a new game starts. Only one page of the site keeps the
// journal: another one open meanwhile plays without and says so.
#pragma once

#include <string>

#include "console/platform.h"

namespace web {

// Runs the chain from `program` (or from the journal's start) on `world`;
// returns the exit status of its last program.
int runJournaledPage(console::Platform& world, const std::string& program);

}  // namespace web
