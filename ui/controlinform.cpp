// TControl on its form: where it lies in the form's client area, what it asks of the form
// (repaints, the mouse capture) and how the paint cycle has it paint into the form's image.
// The rest of TControl is in control.cpp.

#include "ui/control.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/librarykey.h"
#include "ui/wincontrol.h"

namespace ui {

namespace {

// A control's canvas draws into the form's image only while the control paints.
class AttachedCanvas {
 public:
  AttachedCanvas(TCanvas& canvas, TBitmap& image, TPoint corner, const TRect& clip)
      : canvas_(canvas) {
    canvas_.SetTarget(&image);
    canvas_.SetOrigin(corner);
    canvas_.SetClipRect(Rect(clip.Left - corner.X, clip.Top - corner.Y, clip.Right - corner.X,
                             clip.Bottom - corner.Y));
  }
  ~AttachedCanvas() { canvas_.SetTarget(nullptr); }
  AttachedCanvas(const AttachedCanvas&) = delete;
  AttachedCanvas& operator=(const AttachedCanvas&) = delete;

 private:
  TCanvas& canvas_;
};

// The host of the form a control sits on, or nullptr.
FormHost* HostOf(const TControl& control) {
  TForm* form = control.ParentForm();
  return form != nullptr ? &form->Host(LibraryKey{}) : nullptr;
}

}  // namespace

TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->parent_ != nullptr)
    top = top->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

TPoint TControl::CornerInForm() const {
  if (parent_ == nullptr) return {0, 0};
  TPoint origin = parent_->FormOrigin();
  return {origin.X + left_, origin.Y + top_};
}

TPoint TControl::FormOrigin() const {
  TPoint corner = CornerInForm();
  TPoint offset = ClientOffset();
  return {corner.X + offset.X, corner.Y + offset.Y};
}

bool TControl::Within(const TControl* control) const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (c == control) return true;
  }
  return false;
}

void TControl::PaintAt(LibraryKey, TBitmap& image, TPoint corner, const TRect& visible) {
  AttachedCanvas attached(canvas_, image, corner, visible);
  EraseBackground();
  Paint();
}

void TControl::Invalidate() {
  if (FormHost* host = HostOf(*this)) {
    TPoint corner = CornerInForm();
    host->InvalidateArea(Bounds(corner.X, corner.Y, width_, height_));
  }
}

void TControl::Update() {
  if (FormHost* host = HostOf(*this)) host->PaintPending();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

bool TControl::MouseCapture() const {
  FormHost* host = HostOf(*this);
  return host != nullptr && host->Capture() == this;
}

void TControl::SetMouseCapture(bool capture) {
  FormHost* host = HostOf(*this);
  if (host == nullptr) return;
  if (capture) {
    host->SetCapture(this);
  } else if (host->Capture() == this) {
    host->SetCapture(nullptr);
  }
}

}  // namespace ui
