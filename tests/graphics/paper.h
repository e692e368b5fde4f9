#pragma once
// A small bitmap to draw on in pixel tests, with ways to look at what landed where.

#include "graphics/graphics.h"
#include "tests/support/pixels.h"

namespace ui::testing {

struct Paper {
  explicit Paper(int width = 40, int height = 30, TColor background = clWhite)
      : bitmap(width, height), background(ColorToRGB(background)) {
    canvas.Brush().SetColor(background);
    canvas.FillRect(Rect(0, 0, width, height));
    canvas.Brush().SetColor(clWhite);
  }

  TColor At(int x, int y) const { return bitmap.Pixel(x, y); }

  int Count(TColor color) const { return CountPixels(bitmap, color); }

  // The smallest rectangle holding every pixel that is not the background.
  TRect Ink() const {
    return testing::Ink(bitmap, Rect(0, 0, bitmap.Width(), bitmap.Height()), background);
  }

  TBitmap bitmap;
  TCanvas& canvas = bitmap.Canvas();
  TColor background;
};

}  // namespace ui::testing
