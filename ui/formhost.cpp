#include "ui/formhost.h"

#include "ui/accessibletree.h"
#include "ui/form.h"
#include "ui/formsite.h"
#include "ui/librarykey.h"

namespace ui {

FormHost::FormHost(TForm& form, FormSite* site)
    : form_(form), site_(site), window_(*this), paint_(form), input_(*this), focus_(form) {}

platform::Display* FormHost::Display() const {
  return site_ != nullptr ? &site_->Display() : nullptr;
}

void FormHost::InvalidateArea(const TRect& area) {
  paint_.Invalidate(IntersectRect(area, form_.ClientRect()));
}

void FormHost::PaintPending() {
  if (!form_.Showing() || !paint_.Pending()) return;
  paint_.Run(form_.ClientRect(), Display(), window_.Id());
}

void FormHost::ControlHidden(TControl* control) {
  input_.ControlHidden(control);
  focus_.Forget(control);
}

void FormHost::ControlRemoved(TControl* control) {
  input_.ControlRemoved(control);
  focus_.Forget(control);
}

void FormHost::HandleEvent(const platform::Event& event) {
  switch (event.type) {
    case platform::EventType::MouseDown:
    case platform::EventType::MouseUp:
    case platform::EventType::MouseMove:
      if (form_.Enabled()) input_.Mouse(event);
      break;
    case platform::EventType::KeyDown:
    case platform::EventType::KeyUp:
      if (form_.Enabled()) input_.Key(event);
      break;
    case platform::EventType::CloseRequest:
      // Without a system menu there is no close command the user could have given.
      if (form_.BorderIcons().Contains(biSystemMenu)) form_.Close();
      break;
    case platform::EventType::Resized:
      window_.TakeClientSize(event.width, event.height);
      break;
    case platform::EventType::FocusIn:
      Activated(true);
      break;
    case platform::EventType::FocusOut:
      Activated(false);
      break;
    case platform::EventType::AccessibleAction:
      if (form_.Enabled()) ClickAccessible(event.target);
      break;
  }
}

void FormHost::ClickAccessible(platform::AccessibleId target) {
  TControl* control = FindAccessible(form_, target);
  if (control == nullptr || control == &form_ || !control->Showing()) return;
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (!c->Enabled()) return;
  if (control->AccessibleDescription().clickable) control->Click();
}

void FormHost::LeaveApplication() {
  window_.Forget();
  site_ = nullptr;
}

void FormHost::Activated(bool active) {
  if (active == active_) return;
  active_ = active;
  if (site_ != nullptr) {
    if (active) {
      TForm* previous = site_->Active();
      site_->SetActive(&form_);
      if (previous != nullptr && previous != &form_) {
        previous->Host(LibraryKey{}).Activated(false);
      }
    } else if (site_->Active() == &form_) {
      site_->SetActive(nullptr);
    }
  }
  if (TWinControl* focused = focus_.ActiveControl()) focused->Invalidate();
  // A form being hidden is deactivated first, as screen readers need to hear.
  if (!active || form_.Showing()) {
    Announce(form_, active ? platform::AccessibleChange::Activated
                           : platform::AccessibleChange::Deactivated);
    if (TWinControl* focused = focus_.ActiveControl(); active && focused != nullptr)
      Announce(*focused, platform::AccessibleChange::Focused);
  }
  const TNotifyEvent& handler = active ? form_.OnActivate() : form_.OnDeactivate();
  if (handler) handler(&form_);
}

void FormHost::ActivateWhenIdle() {
  if (!form_.Showing()) return;
  Activated(true);
  if (site_ != nullptr) site_->ActivateWindowWhenIdle(form_);
}

}  // namespace ui
