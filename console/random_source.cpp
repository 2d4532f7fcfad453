#include "console/internal/random_source.h"

#include <cstring>

namespace console {

float RandomSource::next() {
  seed_ = (seed_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(seed_) / 16777216.0f;
}

void RandomSource::reseed(double x) {
  // The double's bits (memcpy, as the web build's library has no bit_cast).
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof x);
  std::memcpy(&bits, &x, sizeof bits);
  const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  seed_ = (seed_ & 0xFFu) | (mixed << 8);
}

}  // namespace console
