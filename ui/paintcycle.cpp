/*
 * Collects marked areas into one rectangle, paints it through the control tree and presents the
 * result. Invalidate grows the rectangle; Run consumes it and sends either that part or everything
 * held. Image repaints the held area on request, at the scale Run recorded, and reuses the bitmap
 * until Invalidate or Run marks it stale. Both reach the recursive Paint through PaintPart.
 */
#include "ui/paintcycle.h"

#include <algorithm>

#include "graphics/devicepixels.h"
#include "ui/librarykey.h"
#include "ui/wincontrol.h"

namespace ui {

namespace {

// The bounding box, gap included: (0,0,10,10) with (50,50,60,60) gives (0,0,60,60). An empty side
// is skipped, or its coordinates would stretch the result.
TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
}

}  // namespace

void PaintCycle::Invalidate(const TRect& area) {
  if (area.IsEmpty()) return;
  dirty_ = Union(dirty_, area);
  imageCurrent_ = false;
}

void PaintCycle::Run(const TRect& client, platform::Display* display, platform::WindowId window) {
  TRect area = dirty_;
  // Cleared before painting, so that an area marked while controls paint stays pending for the
  // next Run.
  dirty_ = TRect{};
  imageCurrent_ = false;
  if (display == nullptr || window == platform::kNoWindow) {
    held_ = TRect{};
    return;
  }
  // The image is in the display's pixels, drawn that much larger; a form larger than any
  // image paints what an image can hold.
  const double scale = display->Scale();
  // In unscaled units: at scale 2 the limit is half of kMaxBitmapSide.
  const int largest = static_cast<int>(TBitmap::kMaxBitmapSide / scale);
  const TRect held = IntersectRect(client, Rect(0, 0, largest, largest));
  if (held != held_ || scale != scale_) {
    held_ = held;
    scale_ = scale;
    area = held;
  }
  area = IntersectRect(area, held);
  if (area.IsEmpty()) return;
  if (area != held) {
    // Only what was painted goes to the display (a button's press, not the whole form).
    TBitmap part;
    PaintPart(part, area, scale);
    const platform::Point at{DeviceEdge(area.Left, scale), DeviceEdge(area.Top, scale)};
    // When the display does not take the part, the whole held area is painted and sent instead.
    if (display->PresentPart(window, part.View(), at)) return;
  }
  TBitmap whole;
  PaintPart(whole, held, scale);
  display->Present(window, whole.View(), DeviceRect(area, scale));
}

const TBitmap& PaintCycle::Image() const {
  if (!imageCurrent_) {
    if (held_.IsEmpty()) {
      image_.SetSize(0, 0);
    } else {
      PaintPart(image_, held_, scale_);
    }
    imageCurrent_ = true;
  }
  return image_;
}

void PaintCycle::PaintPart(TBitmap& image, const TRect& area, double scale) const {
  if (image.Scale() != scale) {
    image.SetBoundsRect(TRect{});  // nothing to draw at the new scale before the new area
    image.SetScale(scale);
  }
  image.SetBoundsRect(area);
  Paint(root_, image, TPoint{0, 0}, area);
}

void PaintCycle::Paint(TControl& control, TBitmap& image, TPoint corner, const TRect& area) {
  TRect visible =
      IntersectRect(Bounds(corner.X, corner.Y, control.Width(), control.Height()), area);
  if (visible.IsEmpty()) return;
  control.PaintAt(LibraryKey{}, image, corner, visible);
  auto* win = dynamic_cast<TWinControl*>(&control);
  if (win == nullptr) return;
  // Children are placed from the client origin: corner 10, offset 2 and Left 5 put a child at 17.
  TPoint offset = control.ClientOffset();
  TPoint origin{corner.X + offset.X, corner.Y + offset.Y};
  TRect client = IntersectRect(
      visible, Bounds(origin.X, origin.Y, control.ClientWidth(), control.ClientHeight()));
  if (client.IsEmpty()) return;
  for (bool windowed : {false, true}) {
    for (int i = 0; i < win->ControlCount(); ++i) {
      TControl* child = win->Controls(i);
      if (!child->Visible() || (dynamic_cast<TWinControl*>(child) != nullptr) != windowed) continue;
      Paint(*child, image, TPoint{origin.X + child->Left(), origin.Y + child->Top()}, client);
    }
  }
}

}  // namespace ui
