#pragma once
// Internal: geometry cut to the clip before it is drawn, so that drawing costs what is
// visible and cairo, whose fixed-point coordinates end near eight million, only ever sees
// coordinates close to its surface.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/gdi.h"

namespace ui {

struct PointF {
  double x;
  double y;
};

// A rectangle in doubles, for the outlines cairo fills.
struct RectF {
  double left, top, right, bottom;
};

// The part of the polygon inside window (Sutherland-Hodgman). Against a convex window the
// cut keeps every point's winding number, so a fill with either rule covers the same pixels
// inside it.
std::vector<PointF> ClipPolygon(std::span<const PointF> polygon, const RectF& window);

// The pixels of the line from `from` up to, not including, `to` that lie inside clip (right
// and bottom exclusive), in the order and with the step numbers of the whole line's walk:
// plot(x, y, step). The walk is Bresenham's, x = x0 + k along the major axis and the minor
// one rounding k * minor / major half up; only the steps that can be visible are taken.
template <typename Plot>
void WalkLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, const TRect& clip,
              Plot plot) {
  const bool xMajor = (x1 > x0 ? x1 - x0 : x0 - x1) >= (y1 > y0 ? y1 - y0 : y0 - y1);
  // The walk in major and minor terms: a = major axis, b = minor axis.
  const std::int64_t a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
  const std::int64_t b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
  const std::int64_t aLo = xMajor ? clip.Left : clip.Top, aHi = xMajor ? clip.Right : clip.Bottom;
  const std::int64_t bLo = xMajor ? clip.Top : clip.Left, bHi = xMajor ? clip.Bottom : clip.Right;
  const std::int64_t sa = a1 >= a0 ? 1 : -1, sb = b1 >= b0 ? 1 : -1;
  // Both under 2^32 (the ends are 32-bit canvas points moved by one origin), so k * minor
  // below fits 64 unsigned bits.
  const std::uint64_t major = static_cast<std::uint64_t>((a1 - a0) * sa);
  const std::uint64_t minor = static_cast<std::uint64_t>((b1 - b0) * sb);
  if (major == 0 || clip.IsEmpty()) return;
  auto offset = [&](std::int64_t k) {  // along the minor axis after k steps
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(k) * minor + major / 2) / major);
  };
  // Steps whose major coordinate lies in the clip.
  std::int64_t kFirst = sa > 0 ? aLo - a0 : a0 - (aHi - 1);
  std::int64_t kLast = sa > 0 ? aHi - 1 - a0 : a0 - aLo;
  kFirst = std::max<std::int64_t>(kFirst, 0);
  kLast = std::min<std::int64_t>(kLast, static_cast<std::int64_t>(major) - 1);
  if (kFirst > kLast) return;
  // Of those, the ones whose minor coordinate does too: the offset never falls as k grows.
  const std::int64_t oLo = sb > 0 ? bLo - b0 : b0 - (bHi - 1);
  const std::int64_t oHi = sb > 0 ? bHi - 1 - b0 : b0 - bLo;
  auto firstWhere = [&](std::int64_t lo, std::int64_t hi, auto beyond) {
    // The first k in [lo, hi + 1) with beyond(k), hi + 1 when none.
    ++hi;
    while (lo < hi) {
      std::int64_t mid = lo + (hi - lo) / 2;
      if (beyond(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  kFirst = firstWhere(kFirst, kLast, [&](std::int64_t k) { return offset(k) >= oLo; });
  kLast = firstWhere(kFirst, kLast, [&](std::int64_t k) { return offset(k) > oHi; }) - 1;
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    std::int64_t a = a0 + sa * k;
    std::int64_t b = b0 + sb * offset(k);
    if (xMajor) {
      plot(a, b, k);
    } else {
      plot(b, a, k);
    }
  }
}

}  // namespace ui
