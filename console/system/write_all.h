// Writing a whole buffer to a descriptor, the one way every part of the
// program does it.
#pragma once

#include <string_view>

namespace sys {

// Writes every byte of `bytes` to `fd`, going on after interrupted and partial
// writes. Returns false, with errno set, when the descriptor refuses them.
bool writeAll(int fd, std::string_view bytes);

}  // namespace sys
