#include "ui/forminput.h"

#include <cstdlib>

#include "core/componenttracker.h"
#include "graphics/devicepixels.h"
#include "ui/form.h"
#include "ui/formhost.h"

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

// Keeps the three key flags only, so nothing else the modifiers yield reaches a key handler.
TShiftState KeyShiftState(std::uint8_t modifiers) {
  return ShiftStateFromModifiers(modifiers) & TShiftState{ssShift, ssAlt, ssCtrl};
}

}  // namespace

FormInput::FormInput(FormHost& host) : host_(host), form_(host.Form()) {}

TControl* FormInput::TargetAt(TPoint point) const {
  TControl* control = form_.ControlAtPos(point);
  return control != nullptr ? control : &form_;
}

// The second press must hit the same target, and both limits are inclusive; the distance is tested
// on each axis by itself, not along the diagonal.
bool FormInput::IsDoubleClick(const platform::Event& event, TPoint point,
                              const TControl* target) const {
  return hasLastPress_ && target == lastPressTarget_ &&
         event.time - lastPressTime_ <= kDoubleClickTime &&
         std::abs(point.X - lastPressPoint_.X) <= kDoubleClickDistance &&
         std::abs(point.Y - lastPressPoint_.Y) <= kDoubleClickDistance;
}

void FormInput::Mouse(const platform::Event& event) {
  // The display's pixels, each to the logical pixel it is part of.
  const platform::Display* display = host_.Display();
  const double scale = display != nullptr ? display->Scale() : 1.0;
  TPoint point{LogicalPixel(event.point.x, scale), LogicalPixel(event.point.y, scale)};
  TControl* target = capture_;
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
      bool isDouble = IsDoubleClick(event, point, target);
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
      SetCapture(target);
      if (isDouble) {
        if (clicked_ == target) clicked_ = nullptr;
        target->DblClick();
        if (alive.Gone()) return;
        shift.Include(ssDouble);
      } else {
        clicked_ = target;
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
      bool clicked = clicked_ == target;
      if (clicked) clicked_ = nullptr;
      if (capture_ == target) SetCapture(nullptr);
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
  // The form sees the key first when it previews keys or nothing has the focus. A handler that
  // sets the key to 0 has consumed it, and the focus is read again because the handler may have
  // moved it.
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
    // Tab goes forward, Shift+Tab back; with Ctrl or Alt held it is not a focus key.
    form_.SelectNext(!shift.Contains(ssShift));
    return;
  }
  if (key == platform::kKeyReturn || key == platform::kKeyEscape) {
    if (DialogKey(form_, key, shift) || formAlive.Gone()) return;
  }
  // Alt with a letter or digit is tried as an accelerator and ends here, matched or not, so it
  // never becomes a KeyPress.
  bool alnum = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (alnum && shift.Contains(ssAlt)) {
    DialogChar(form_, static_cast<char>(key));
    return;
  }
  // Keys that yield no text, or more than one byte of it, produce no KeyPress.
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

// Walks the tree depth first, asking each windowed control before its children, and stops at the
// first that takes the key.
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
    // Skipping a hidden or disabled control skips everything inside it too.
    if (!control->Visible() || !control->Enabled()) continue;
    if (control->DialogChar(c)) return true;
    auto* win = dynamic_cast<TWinControl*>(control);
    if (win != nullptr && DialogChar(*win, c)) return true;
  }
  return false;
}

void FormInput::SetCapture(TControl* control) {
  if (control == capture_) return;
  TControl* old = capture_;
  // Replaced before CaptureLost, so a handler that asks for or changes the capture works on the
  // new state.
  capture_ = control;
  if (old == nullptr) return;
  // Without the capture the press cannot end in a click.
  if (clicked_ == old) clicked_ = nullptr;
  old->CaptureLost();
}

void FormInput::ControlHidden(TControl* control) {
  if (capture_ != nullptr && capture_->Within(control)) SetCapture(nullptr);
  Forget(control);
}

void FormInput::ControlRemoved(TControl* control) {
  // The control being removed gets no CaptureLost call; a captured control inside it still does.
  if (capture_ == control) {
    capture_ = nullptr;
  } else if (capture_ != nullptr && capture_->Within(control)) {
    SetCapture(nullptr);
  }
  Forget(control);
}

// These pointers are only compared, but one kept past its control's life could match a new control
// at the same address and give a false click or double click.
void FormInput::Forget(const TControl* control) {
  if (clicked_ == control) clicked_ = nullptr;
  if (lastPressTarget_ == control) {
    hasLastPress_ = false;
    lastPressTarget_ = nullptr;
  }
}

// Unlike Clear, this tells the captured control that it lost the capture.
void FormInput::Cancel() {
  SetCapture(nullptr);
  hasLastPress_ = false;
  lastPressTarget_ = nullptr;
}

void FormInput::Clear() {
  capture_ = nullptr;
  clicked_ = nullptr;
  hasLastPress_ = false;
  lastPressTarget_ = nullptr;
}

}  // namespace ui
