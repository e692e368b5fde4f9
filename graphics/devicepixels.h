#pragma once
// Internal: the class library's logical pixels (those of a 96 dpi screen) and the display's
// own pixels, `scale` of them to a logical one on a side.

#include <cmath>
#include <cstdint>

#include "graphics/gdi.h"
#include "platform/geometry.h"

namespace ui {

// Where a logical pixel edge lands: always on a whole device pixel, the same one for both
// sides that share the edge, so rings and bevels keep their shape at 1.25 and 1.5.
inline std::int64_t DeviceEdge(std::int64_t logical, double scale) {
  if (scale == 1.0) return logical;
  return static_cast<std::int64_t>(std::floor(static_cast<double>(logical) * scale + 0.5));
}
inline int DeviceEdge(int logical, double scale) {
  return static_cast<int>(DeviceEdge(std::int64_t{logical}, scale));
}
// A logical rectangle in the display's pixels, between the device edges of its own.
inline platform::Rect DeviceRect(const TRect& r, double scale) {
  const int left = DeviceEdge(r.Left, scale);
  const int top = DeviceEdge(r.Top, scale);
  return {left, top, DeviceEdge(r.Right, scale) - left, DeviceEdge(r.Bottom, scale) - top};
}

// The logical pixel a device pixel belongs to: the one whose device edges hold its centre.
inline int LogicalPixel(int device, double scale) {
  if (scale == 1.0) return device;
  return static_cast<int>(std::ceil((device + 0.5) / scale)) - 1;
}

// A length the display reports, in logical pixels.
inline int LogicalLength(int device, double scale) {
  if (scale == 1.0) return device;
  return static_cast<int>(std::lround(device / scale));
}
// An area the display reports (a monitor, the work area), in logical pixels.
inline platform::Rect LogicalRect(const platform::Rect& device, double scale) {
  return {LogicalLength(device.x, scale), LogicalLength(device.y, scale),
          LogicalLength(device.width, scale), LogicalLength(device.height, scale)};
}

}  // namespace ui
