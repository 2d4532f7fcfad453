// The last line of defence for the player's terminal: on a signal that ends
// the program (SIGTERM, SIGHUP, SIGQUIT, a crash) the terminal mode saved at
// start-up and the cursor come back before the program dies. SIGINT is the
// Break key, noticed at the program's next step; SIGWINCH a new size.
#pragma once

#include <string_view>

namespace terminal::guard {

// Saves the mode of the terminal on standard input as it is now.
void saveTerminalMode();

// The bytes written to the terminal before dying: attributes off, cursor
// visible, keypad back to normal, the cursor below the emulated screen.
void setRestoreSequence(std::string_view bytes);

// Whether the program holds the terminal (and so must give it back).
void setHolding(bool holding);

void install();
// Default dispositions again (before an exec).
void uninstall();

// A change of the terminal's size (SIGWINCH) since the last `takeResize`.
bool takeResize();

// A SIGINT since the last `takeInterrupt`.
bool interruptPending();
bool takeInterrupt();

}  // namespace terminal::guard
