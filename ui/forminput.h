#pragma once
// Internal: how a form routes the display's mouse and key events to its controls. The
// mouse goes to the control under the pointer, or to the one that holds the capture (a
// left press takes it); the left button's release inside the control clicks it before MouseUp;
// a second press close in time and place is a double click. Keys go to the form first
// when it previews them, then to the focused control; Tab moves the focus, Enter and
// Escape go to the default and cancel buttons, and a character nothing took (or one
// typed with Alt) to the control whose caption marks it as its accelerator. Points arrive
// in the display's pixels and reach the controls in logical ones.

#include <cstdint>

#include "platform/display.h"
#include "ui/control.h"

namespace ui {

class FormHost;
class TForm;
class TWinControl;

class FormInput {
 public:
  // The classic desktop's double-click time and the box around the first press the
  // second one must fall in.
  static constexpr platform::Time kDoubleClickTime = std::chrono::milliseconds(500);
  static constexpr int kDoubleClickDistance = 2;

  explicit FormInput(FormHost& host);
  FormInput(const FormInput&) = delete;
  FormInput& operator=(const FormInput&) = delete;

  void Mouse(const platform::Event& event);
  void Key(const platform::Event& event);

  // The control that gets the mouse wherever the pointer is, or nullptr. A control that
  // loses the capture is told (CaptureLost).
  TControl* Capture() const { return capture_; }
  void SetCapture(TControl* control);

  // A control was hidden or disabled: it and the controls on it give up the capture
  // and the pending press.
  void ControlHidden(TControl* control);
  // A control left the form or is being destroyed: it is forgotten, without being told
  // (it may be half destroyed), and a control on it gives up the capture.
  void ControlRemoved(TControl* control);
  // The form lost the right to input: the capture is released and the pressed button
  // and the pending double click are dropped.
  void Cancel();
  // The form is being destroyed: everything is forgotten, nobody is told.
  void Clear();

 private:
  TControl* TargetAt(TPoint point) const;
  bool IsDoubleClick(const platform::Event& event, TPoint point, const TControl* target) const;
  void KeyDown(const platform::Event& event);
  void KeyUp(const platform::Event& event);
  bool DialogKey(TWinControl& parent, std::uint16_t key, TShiftState shift);
  bool DialogChar(TWinControl& parent, char c);

  void Forget(const TControl* control);

  FormHost& host_;
  TForm& form_;
  TControl* capture_ = nullptr;
  const TControl* clicked_ = nullptr;  // the left button went down on it, not yet released
  bool hasLastPress_ = false;
  platform::Time lastPressTime_{};
  TPoint lastPressPoint_;
  const TControl* lastPressTarget_ = nullptr;
};

}  // namespace ui
