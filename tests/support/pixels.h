#pragma once
// Where colours landed in an image: counts and the rectangles around them.

#include <algorithm>

#include "graphics/bitmap.h"
#include "graphics/graphics.h"

namespace ui::testing {

// The smallest rectangle inside area holding every pixel for which isInk holds; empty when none.
template <typename IsInk>
TRect InkWhere(const TBitmap& image, TRect area, IsInk isInk) {
  TRect ink{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (!isInk(image.Pixel(x, y))) continue;
      ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
             std::max(ink.Bottom, y + 1)};
    }
  }
  return ink.IsEmpty() ? TRect{} : ink;
}

// Around every pixel of area that is not the background.
inline TRect Ink(const TBitmap& image, TRect area, TColor background) {
  const TColor rgb = ColorToRGB(background);
  return InkWhere(image, area, [rgb](TColor pixel) { return pixel != rgb; });
}

// Around every pixel of the image in one colour.
inline TRect InkOf(const TBitmap& image, TColor color) {
  const TColor rgb = ColorToRGB(color);
  return InkWhere(image, Rect(0, 0, image.Width(), image.Height()),
                  [rgb](TColor pixel) { return pixel == rgb; });
}

inline int CountPixels(const TBitmap& image, TColor color) {
  const TColor rgb = ColorToRGB(color);
  int count = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x)
      count += image.Pixel(x, y) == rgb ? 1 : 0;
  }
  return count;
}

}  // namespace ui::testing
