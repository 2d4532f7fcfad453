#include "console/render/render.h"

namespace render {

const std::array<std::uint32_t, 16>& vgaTextColors() {
  static constexpr std::array<std::uint32_t, 16> kColors = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return kColors;
}

std::uint8_t dacTo8Bit(std::uint8_t component) {
  // The DAC keeps six bits; repeating the top bits below them spans 0 to 255
  // evenly, so 2Ah gives AAh, 15h gives 55h and 3Fh gives FFh.
  const auto six = static_cast<std::uint8_t>(component & 0x3F);
  return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

}  // namespace render
