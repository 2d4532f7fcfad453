// The title banner over the status, trading and menu screens, and the
// closing credits that end a program.
#pragma once

#include "console/console.h"

namespace content {

// The game's and the launcher's builds differ in the highlight colour, the
// version line's leading blanks and the farewell's last character.
enum class BannerVariant { Game, Launcher };

int highlightColor(BannerVariant variant);

// Clears the screen, selects text mode and draws rows 1 to 8; leaves the
// cursor at row 9, column 1, in the highlight colour.
void TitleBanner(console::Console& con, BannerVariant variant);

// Prints the twelve credit lines from row 1 and ends the program.
[[noreturn]] void ClosingCredits(console::Console& con, BannerVariant variant);

}  // namespace content
