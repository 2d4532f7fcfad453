// The machine's random source: a 24-bit linear congruential seed.
#pragma once

#include <cstdint>

namespace console {

class RandomSource {
 public:
  static constexpr std::uint32_t kStartSeed = 0x50000;  // 327680

  float next();
  // Bits 8 to 23 of the seed become bits 48-63 XOR bits 32-47 of x as a
  // double; bits 0 to 7 stay.
  void reseed(double x);
  std::uint32_t seed() const { return seed_; }
  void setSeed(std::uint32_t s) { seed_ = s & 0xFFFFFF; }

 private:
  std::uint32_t seed_ = kStartSeed;
};

}  // namespace console
