#pragma once
// A small bitmap to draw on in pixel tests, with ways to look at what landed where.

#include "ui/graphics.h"

namespace ui::testing {

struct Paper {
  explicit Paper(int width = 40, int height = 30, TColor background = clWhite)
      : bitmap(width, height), background(ColorToRGB(background)) {
    canvas.Brush().SetColor(background);
    canvas.FillRect(Rect(0, 0, width, height));
    canvas.Brush().SetColor(clWhite);
  }

  TColor At(int x, int y) const { return bitmap.Pixel(x, y); }

  int Count(TColor color) const {
    int n = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        n += bitmap.Pixel(x, y) == ColorToRGB(color);
    return n;
  }

  // The smallest rectangle holding every pixel that is not the background.
  TRect Ink() const {
    TRect ink{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        if (bitmap.Pixel(x, y) == background) continue;
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
    }
    return ink.IsEmpty() ? TRect{} : ink;
  }

  TBitmap bitmap;
  TCanvas& canvas = bitmap.Canvas();
  TColor background;
};

}  // namespace ui::testing
