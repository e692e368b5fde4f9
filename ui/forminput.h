#pragma once
// Internal: how a form routes the display's mouse and key events to its controls. The
// mouse goes to the control under the pointer, or to the one that captured it with a
// left press; the left button's release inside the control clicks it before MouseUp;
// a second press close in time and place is a double click. Keys go to the form first
// when it previews them, then to the focused control; Tab moves the focus, Enter and
// Escape go to the default and cancel buttons, and a character nothing took (or one
// typed with Alt) to the control whose caption marks it as its accelerator.

#include <cstdint>

#include "platform/display.h"
#include "ui/control.h"

namespace ui {

class TForm;
class TWinControl;

class FormInput {
 public:
  // The classic desktop's double-click time and the box around the first press the
  // second one must fall in.
  static constexpr platform::Time kDoubleClickTime = std::chrono::milliseconds(500);
  static constexpr int kDoubleClickDistance = 2;

  explicit FormInput(TForm& form) : form_(form) {}

  void Mouse(const platform::Event& event);
  void Key(const platform::Event& event);

  // The control is going away or can no longer take input (compares pointers only).
  void Forget(const TControl* control);
  // Drops the pressed button and the pending double click.
  void Cancel();

 private:
  TControl* TargetAt(TPoint point) const;
  bool IsDoubleClick(const platform::Event& event, const TControl* target) const;
  void KeyDown(const platform::Event& event);
  void KeyUp(const platform::Event& event);
  bool DialogKey(TWinControl& parent, std::uint16_t key, TShiftState shift);
  bool DialogChar(TWinControl& parent, char c);

  TForm& form_;
  bool hasLastPress_ = false;
  platform::Time lastPressTime_{};
  TPoint lastPressPoint_;
  const TControl* lastPressTarget_ = nullptr;
};

}  // namespace ui
