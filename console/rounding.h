// How the machine turns a single into an integer, for the screens (through
// console.h) and the machine's own timing alike.
#pragma once

#include <cstdint>

namespace console {

// To the nearest, an exact half to the even neighbour (2.5 gives 2, 3.5
// gives 4, -2.5 gives -2); what lies beyond the 64-bit range gives its end,
// and what is no number gives 0.
std::int64_t roundHalfEven(double v);

}  // namespace console
