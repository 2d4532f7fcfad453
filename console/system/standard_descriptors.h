// Standard input, output and error as a program expects to find them. A
// program started with one of them closed would give its number to the next
// descriptor it opens (the display's connection, a socket to its programs),
// and what it writes to standard error would land there.
#pragma once

namespace sys {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed; the
// first thing every program of the game does.
void openStandardDescriptors();

}  // namespace sys
