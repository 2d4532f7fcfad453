// The identity of this build's machine: the version and a digest of the
// sources that decide what the machine does with its answers. A journal of
// another build may not bring the same machine back, so it is not replayed.
#pragma once

#include <string_view>

namespace journal {

std::string_view buildIdentity();

}  // namespace journal
