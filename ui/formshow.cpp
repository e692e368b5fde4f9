// TForm's showing and hiding: its window prepared, painted and mapped, the first control
// focused, and the activation of its window.

#include "ui/accessibletree.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/formsite.h"

namespace ui {

void TForm::SetVisible(bool visible) {
  if (IsLoading()) {
    // Shown once the whole definition has been read.
    showWhenLoaded_ = visible;
    return;
  }
  if (visible == Visible()) return;
  if (visible) {
    ShowWindow();
  } else {
    HideWindow();
  }
}

bool TForm::Showing() const {
  return Visible() && host_->Window().Shown();
}

void TForm::ShowWindow() {
  InitVisible(true);
  try {
    if (onShow_) onShow_(this);
  } catch (...) {
    InitVisible(false);
    throw;
  }
  if (host_->Site() == nullptr) return;
  FormWindow& window = host_->Window();
  window.Prepare();
  FormFocus& focus = host_->Focus();
  if (focus.ActiveControl() == nullptr) focus.SelectFirst();
  host_->InvalidateArea(ClientRect());
  // Mapped before the first paint: the window manager frames the window while the image is
  // drawn, and the image reaches the server long before the frame shows.
  window.Map();
  host_->PaintPending();
  Announce(*this, platform::AccessibleChange::Shown);
  if (takesFocus_) Activate();
}

void TForm::Activate() {
  if (!Showing()) return;
  if (platform::Display* display = host_->Display()) display->Activate(host_->Window().Id());
  host_->Activated(true);
}

void TForm::HideWindow() {
  InitVisible(false);
  // A modal form nobody can see would block the others for good: hiding ends its loop.
  if (Modal() && modalResult_ == mrNone) modalResult_ = mrCancel;
  host_->CancelInput();
  const bool shown = host_->Window().Shown();
  host_->Window().Hide();
  host_->Activated(false);
  if (shown) Announce(*this, platform::AccessibleChange::Hidden);
  if (onHide_) onHide_(this);
}

}  // namespace ui
