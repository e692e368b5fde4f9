#pragma once
// 0xXXRRGGBB pixels into a TrueColor visual's pixel values, for visuals whose
// channels do not sit where cairo's RGB24 has them (16-bit, BGR).

#include <cstdint>

namespace platform::x11 {

class ChannelMap {
 public:
  ChannelMap(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

  // Whether pixels need no change: 8-bit channels at cairo's places.
  bool IsRgb24() const;
  unsigned long operator()(std::uint32_t xrgb) const;

 private:
  struct Channel {
    int shift = 0;  // lowest bit of the mask
    int bits = 0;   // width of the mask
  };
  static Channel Of(unsigned long mask);
  static unsigned long Place(std::uint32_t value8, Channel channel);

  Channel red_;
  Channel green_;
  Channel blue_;
};

}  // namespace platform::x11
