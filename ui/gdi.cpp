#include "ui/gdi.h"

#include <algorithm>

#include "ui/graphics.h"

namespace ui {

bool InflateRect(TRect& rect, int dx, int dy) {
  rect.Left -= dx;
  rect.Top -= dy;
  rect.Right += dx;
  rect.Bottom += dy;
  return true;
}

bool OffsetRect(TRect& rect, int dx, int dy) {
  rect.Left += dx;
  rect.Top += dy;
  rect.Right += dx;
  rect.Bottom += dy;
  return true;
}

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

void Frame3D(TCanvas& canvas, TRect& rect, TColor, TColor, int width) {
  canvas.Pen().SetWidth(1);
  for (int i = 0; i < width; ++i)
    InflateRect(rect, -1, -1);
}

int DrawTextA(HDC, const char*, int, TRect*, unsigned) {
  return 0;
}

bool GetTextMetricsA(HDC, TEXTMETRICA*) {
  return false;
}

}  // namespace ui
