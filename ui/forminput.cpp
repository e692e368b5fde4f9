#include "ui/forminput.h"

#include <cstdlib>

#include "core/componenttracker.h"
#include "ui/form.h"

namespace ui {

namespace {

TShiftStateFlag ButtonFlag(platform::MouseButton button) {
  switch (button) {
    case platform::MouseButton::Right:
      return ssRight;
    case platform::MouseButton::Middle:
      return ssMiddle;
    default:
      return ssLeft;
  }
}

TMouseButton ToMouseButton(platform::MouseButton button) {
  switch (button) {
    case platform::MouseButton::Right:
      return mbRight;
    case platform::MouseButton::Middle:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

TShiftState KeyShiftState(std::uint8_t modifiers) {
  return ShiftStateFromModifiers(modifiers) & TShiftState{ssShift, ssAlt, ssCtrl};
}

}  // namespace

TControl* FormInput::TargetAt(TPoint point) const {
  TControl* control = form_.ControlAtPos(point);
  return control != nullptr ? control : &form_;
}

bool FormInput::IsDoubleClick(const platform::Event& event, const TControl* target) const {
  return hasLastPress_ && target == lastPressTarget_ &&
         event.time - lastPressTime_ <= kDoubleClickTime &&
         std::abs(event.point.x - lastPressPoint_.X) <= kDoubleClickDistance &&
         std::abs(event.point.y - lastPressPoint_.Y) <= kDoubleClickDistance;
}

void FormInput::Mouse(const platform::Event& event) {
  TPoint point{event.point.x, event.point.y};
  TControl* target = form_.CaptureControl();
  if (target == nullptr) target = TargetAt(point);
  TPoint origin = target->FormOrigin();
  int x = point.X - origin.X;
  int y = point.Y - origin.Y;
  TShiftState shift = ShiftStateFromModifiers(event.modifiers);
  TMouseButton button = ToMouseButton(event.button);
  // Handlers may free the control, or the form and this object with it.
  core::ComponentTracker alive(target);
  core::ComponentTracker formAlive(&form_);

  switch (event.type) {
    case platform::EventType::MouseDown: {
      shift.Include(ButtonFlag(event.button));
      if (button != mbLeft) {
        target->MouseDown(button, shift, x, y);
        return;
      }
      bool isDouble = IsDoubleClick(event, target);
      // A double click ends the pair: a third press starts a new one.
      hasLastPress_ = !isDouble;
      lastPressTime_ = event.time;
      lastPressPoint_ = point;
      lastPressTarget_ = target;
      if (auto* win = dynamic_cast<TWinControl*>(target);
          win != nullptr && win != &form_ && win->TabStop() && win->CanFocus()) {
        win->SetFocus();
        if (alive.Gone() || formAlive.Gone()) return;
      }
      form_.SetCaptureControl(target);
      if (isDouble) {
        target->SetClicked(false);
        target->DblClick();
        if (alive.Gone()) return;
        shift.Include(ssDouble);
      } else {
        target->SetClicked(true);
      }
      target->MouseDown(mbLeft, shift, x, y);
      return;
    }
    case platform::EventType::MouseMove:
      target->MouseMove(shift, x, y);
      return;
    case platform::EventType::MouseUp: {
      shift.Exclude(ButtonFlag(event.button));
      if (button != mbLeft) {
        target->MouseUp(button, shift, x, y);
        return;
      }
      bool clicked = target->Clicked();
      target->SetClicked(false);
      if (form_.CaptureControl() == target) form_.SetCaptureControl(nullptr);
      if (clicked && target->ClientRect().Contains(TPoint{x, y})) {
        target->Click();
        if (alive.Gone()) return;
      }
      target->MouseUp(mbLeft, shift, x, y);
      return;
    }
    default:
      return;
  }
}

void FormInput::Key(const platform::Event& event) {
  if (event.type == platform::EventType::KeyDown) {
    KeyDown(event);
  } else {
    KeyUp(event);
  }
}

void FormInput::KeyDown(const platform::Event& event) {
  std::uint16_t key = event.key;
  TShiftState shift = KeyShiftState(event.modifiers);
  core::ComponentTracker formAlive(&form_);
  TWinControl* focused = form_.ActiveControl();
  if (form_.KeyPreview() || focused == nullptr) {
    form_.KeyDown(key, shift);
    if (key == 0 || formAlive.Gone()) return;
    focused = form_.ActiveControl();
  }
  if (focused != nullptr) {
    focused->KeyDown(key, shift);
    if (key == 0 || formAlive.Gone()) return;
  }
  bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  if (key == platform::kKeyTab && plain) {
    form_.SelectNext(!shift.Contains(ssShift));
    return;
  }
  if (key == platform::kKeyReturn || key == platform::kKeyEscape) {
    if (DialogKey(form_, key, shift) || formAlive.Gone()) return;
  }
  bool alnum = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (alnum && shift.Contains(ssAlt)) {
    DialogChar(form_, static_cast<char>(key));
    return;
  }
  if (event.text.size() != 1) return;
  char c = event.text[0];
  if (form_.KeyPreview() || form_.ActiveControl() == nullptr) {
    form_.KeyPress(c);
    if (c == 0 || formAlive.Gone()) return;
  }
  if (TWinControl* target = form_.ActiveControl()) {
    target->KeyPress(c);
    if (c == 0 || formAlive.Gone()) return;
  }
  // None of this library's controls takes typed characters: they are accelerators.
  if (c > ' ') DialogChar(form_, c);
}

void FormInput::KeyUp(const platform::Event& event) {
  std::uint16_t key = event.key;
  TShiftState shift = KeyShiftState(event.modifiers);
  core::ComponentTracker formAlive(&form_);
  TWinControl* focused = form_.ActiveControl();
  if (form_.KeyPreview() || focused == nullptr) {
    form_.KeyUp(key, shift);
    if (key == 0 || formAlive.Gone()) return;
    focused = form_.ActiveControl();
  }
  if (focused != nullptr) focused->KeyUp(key, shift);
}

bool FormInput::DialogKey(TWinControl& parent, std::uint16_t key, TShiftState shift) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    auto* win = dynamic_cast<TWinControl*>(parent.Controls(i));
    if (win == nullptr) continue;
    if (win->DialogKey(key, shift) || DialogKey(*win, key, shift)) return true;
  }
  return false;
}

bool FormInput::DialogChar(TWinControl& parent, char c) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (!control->Visible() || !control->Enabled()) continue;
    if (control->DialogChar(c)) return true;
    auto* win = dynamic_cast<TWinControl*>(control);
    if (win != nullptr && DialogChar(*win, c)) return true;
  }
  return false;
}

void FormInput::Forget(const TControl* control) {
  if (lastPressTarget_ == control) {
    hasLastPress_ = false;
    lastPressTarget_ = nullptr;
  }
}

void FormInput::Cancel() {
  hasLastPress_ = false;
  lastPressTarget_ = nullptr;
}

}  // namespace ui
