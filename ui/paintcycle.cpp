#include "ui/paintcycle.h"

#include "ui/wincontrol.h"

namespace ui {

namespace {

class Attach {
 public:
  Attach(TCanvas& canvas, TBitmap& image, TPoint corner, const TRect& clip) : canvas_(canvas) {
    canvas_.SetTarget(&image);
    canvas_.SetOrigin(corner);
    canvas_.SetClipRect(Rect(clip.Left - corner.X, clip.Top - corner.Y, clip.Right - corner.X,
                             clip.Bottom - corner.Y));
  }
  // A canvas only draws while its control paints.
  ~Attach() { canvas_.SetTarget(nullptr); }
  Attach(const Attach&) = delete;
  Attach& operator=(const Attach&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace

void PaintCycle::Paint(TControl& control, TBitmap& image, TPoint corner, const TRect& area) {
  TRect visible =
      IntersectRect(Bounds(corner.X, corner.Y, control.Width(), control.Height()), area);
  if (visible.IsEmpty()) return;
  auto* win = dynamic_cast<TWinControl*>(&control);
  {
    Attach attach(control.ControlCanvas(), image, corner, visible);
    if (win != nullptr) {
      // A window's background is erased before it paints, as the classic desktop does.
      TCanvas& canvas = control.ControlCanvas();
      canvas.Brush().SetColor(control.Color());
      canvas.Brush().SetStyle(bsSolid);
      canvas.FillRect(Rect(0, 0, control.Width(), control.Height()));
    }
    control.Paint();
  }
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
