// The key sequences the terminal library decodes: the terminal description's
// own, the common ones that terminals send whatever their description says,
// and Ctrl with the cursor keys, whose codes exist only at run time.
#pragma once

#include "console/terminal/key_translator.h"

namespace terminal {

// Teaches the current curses screen the common sequences and gives the
// translator for its key codes. Needs the terminal started.
KeyTranslator setUpKeyTables();

}  // namespace terminal
