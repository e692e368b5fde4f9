#pragma once
// Internal: a form's paint cycle. Controls mark what needs repainting; before the message
// loop waits, or when a control asks to be updated, the marked area is painted into the
// form's image and the image is presented in the form's window. Each control paints with
// its canvas moved to its corner and clipped to the part of it that is visible inside
// its parents' client areas and the area being repainted; graphic children paint before
// the windowed ones, which lie above them.

#include "platform/display.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"

namespace ui {

class TControl;

class PaintCycle {
 public:
  // root: the control whose image this is (the form), painted at the image's corner.
  explicit PaintCycle(TControl& root) : root_(root) {}
  PaintCycle(const PaintCycle&) = delete;
  PaintCycle& operator=(const PaintCycle&) = delete;

  // Marks area (image pixels, inside the client area) for repainting.
  void Invalidate(const TRect& area);
  bool Pending() const { return !dirty_.IsEmpty(); }
  // Paints what is marked into the image, which takes the size of client (what an image
  // can hold of it; all of it is painted when the size changes), and presents the image
  // in window when there is one.
  void Run(const TRect& client, platform::Display* display, platform::WindowId window);

  // What the root last painted.
  const TBitmap& Image() const { return image_; }

  // Paints control and its children into image; corner: the control's corner in the
  // image; area: what to repaint, image pixels.
  static void Paint(TControl& control, TBitmap& image, TPoint corner, const TRect& area);

 private:
  TControl& root_;
  TBitmap image_;
  TRect dirty_;
};

}  // namespace ui
