#include "ui/paintcycle.h"

#include <algorithm>
#include <cmath>

#include "ui/wincontrol.h"

namespace ui {

namespace {

TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
}

}  // namespace

void PaintCycle::Invalidate(const TRect& area) {
  if (!area.IsEmpty()) dirty_ = Union(dirty_, area);
}

void PaintCycle::Run(const TRect& client, platform::Display* display, platform::WindowId window) {
  TRect area = dirty_;
  dirty_ = TRect{};
  // The image is in the display's pixels, drawn that much larger.
  const double scale = display != nullptr ? display->Scale() : 1.0;
  if (image_.Scale() != scale) {
    image_.SetScale(scale);
    area = client;
  }
  // A form larger than any image paints what an image can hold.
  const int largest = static_cast<int>(TBitmap::kMaxBitmapSide / scale);
  TRect held = IntersectRect(client, Rect(0, 0, largest, largest));
  if (image_.Width() != held.Width() || image_.Height() != held.Height()) {
    image_.SetSize(held.Width(), held.Height());
    area = held;
  }
  if (!area.IsEmpty()) Paint(root_, image_, TPoint{0, 0}, area);
  if (display != nullptr && window != platform::kNoWindow && !image_.Empty()) {
    // Only what was painted goes to the display (a button's press, not the whole form), in
    // its pixels: every one the painting may have touched.
    const int left = static_cast<int>(std::floor(area.Left * scale));
    const int top = static_cast<int>(std::floor(area.Top * scale));
    const int right = static_cast<int>(std::ceil(area.Right * scale));
    const int bottom = static_cast<int>(std::ceil(area.Bottom * scale));
    display->Present(window, image_.View(), {left, top, right - left, bottom - top});
  }
}

void PaintCycle::Paint(TControl& control, TBitmap& image, TPoint corner, const TRect& area) {
  TRect visible =
      IntersectRect(Bounds(corner.X, corner.Y, control.Width(), control.Height()), area);
  if (visible.IsEmpty()) return;
  control.PaintAt(image, corner, visible);
  auto* win = dynamic_cast<TWinControl*>(&control);
  if (win == nullptr) return;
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
