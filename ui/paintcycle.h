#pragma once
// Internal: a form's paint cycle. Controls mark what needs repainting; before the message
// loop waits, or when a control asks to be updated, the marked area is painted into an
// image of that area alone, which is presented in the form's window and let go: the
// window's display keeps what the window shows, so the form keeps no image of its own.
// Each control paints with its canvas moved to its corner and clipped to the part of it
// that is visible inside its parents' client areas and the area being repainted; graphic
// children paint before the windowed ones, which lie above them.

#include "graphics/bitmap.h"
#include "graphics/gdi.h"
#include "platform/display.h"

namespace ui {

class TControl;

class PaintCycle {
 public:
  // root: the control painted (the form), its corner at the image's.
  explicit PaintCycle(TControl& root) : root_(root) {}
  PaintCycle(const PaintCycle&) = delete;
  PaintCycle& operator=(const PaintCycle&) = delete;

  // Marks area (image pixels, inside the client area) for repainting.
  void Invalidate(const TRect& area);
  bool Pending() const { return !dirty_.IsEmpty(); }
  // Paints what is marked of client (what an image can hold of it) and presents it in
  // window; all of it when its size or the display's scale changed, or the window shows
  // nothing of it yet. Without a window nothing is painted, and the next present goes whole.
  void Run(const TRect& client, platform::Display* display, platform::WindowId window);

  // The whole of what the last Run presented (its size and scale), as the controls paint
  // it now; empty before. Painted when asked, and kept until something is marked again.
  const TBitmap& Image() const;

  // Paints control and its children into image; corner: the control's corner in the
  // image; area: what to repaint, image pixels.
  static void Paint(TControl& control, TBitmap& image, TPoint corner, const TRect& area);

 private:
  // Paints `area` of the held client into an image of its own at scale.
  void PaintPart(TBitmap& image, const TRect& area, double scale) const;

  TControl& root_;
  TRect dirty_;
  TRect held_;          // the part of the client area last presented whole
  double scale_ = 1.0;  // and the display's scale then
  mutable TBitmap image_;
  mutable bool imageCurrent_ = false;
};

}  // namespace ui
