#pragma once
// Internal: painting a control and its children into a form's image. Each control
// paints with its canvas moved to its corner and clipped to the part of it that is
// visible inside its parents' client areas and the area being repainted; graphic
// children paint before the windowed ones, which lie above them.

#include "ui/control.h"

namespace ui {

class PaintCycle {
 public:
  // corner: the control's corner in the image; area: what to repaint, image pixels.
  static void Paint(TControl& control, TBitmap& image, TPoint corner, const TRect& area);
};

}  // namespace ui
