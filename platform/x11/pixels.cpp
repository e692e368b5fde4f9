/*
 * Each channel mask is split once into its lowest bit and its width; a pixel value then comes from
 * fitting the three 8-bit channels to those widths and joining them.
 */
#include "platform/x11/pixels.h"

#include <bit>

namespace platform::x11 {

ChannelMap::ChannelMap(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : red_(Of(redMask)), green_(Of(greenMask)), blue_(Of(blueMask)) {}

ChannelMap::Channel ChannelMap::Of(unsigned long mask) {
  if (mask == 0) return {};
  // The count of set bits is the width only because a TrueColor mask's ones are adjacent.
  return {std::countr_zero(mask), std::popcount(mask)};
}

bool ChannelMap::IsRgb24() const {
  return red_.shift == 16 && red_.bits == 8 && green_.shift == 8 && green_.bits == 8 &&
         blue_.shift == 0 && blue_.bits == 8;
}

unsigned long ChannelMap::Place(std::uint32_t value8, Channel channel) {
  if (channel.bits == 0) return 0;
  // Keep the high bits for narrow channels; repeat them into wide ones so that
  // white stays white.
  unsigned long value = channel.bits <= 8 ? value8 >> (8 - channel.bits) : value8;
  for (int have = 8; have < channel.bits; have += 8) {
    value = (value << 8) | value8;
  }
  // For 10 bits, 0xFF was repeated to 0xFFFF and is cut by 6 to 0x3FF; for 16 bits the outer % 8
  // makes the cut 0.
  if (channel.bits > 8) value >>= (8 - channel.bits % 8) % 8;
  return value << channel.shift;
}

unsigned long ChannelMap::operator()(std::uint32_t xrgb) const {
  return Place((xrgb >> 16) & 0xFF, red_) | Place((xrgb >> 8) & 0xFF, green_) |
         Place(xrgb & 0xFF, blue_);
}

}  // namespace platform::x11
