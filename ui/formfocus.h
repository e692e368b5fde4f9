#pragma once
// Internal: a form's keyboard focus. One windowed control on the form has it while the
// form is active; setting it tells the old control it lost the focus and the new one it
// gained it. Tab moves it through the form's windowed controls in tab order (each
// control's children after it), skipping those that cannot take it.

namespace ui {

class TControl;
class TForm;
class TWinControl;

class FormFocus {
 public:
  explicit FormFocus(TForm& form) : form_(form) {}
  FormFocus(const FormFocus&) = delete;
  FormFocus& operator=(const FormFocus&) = delete;

  TWinControl* ActiveControl() const { return active_; }
  // Raises EInvalidOperation for a control of another form, and while the form is
  // shown, for one that cannot take the focus.
  void SetActiveControl(TWinControl* control);
  // The first control in tab order that can take the focus.
  void SelectFirst();
  // Moves the focus to the next (or previous) control in tab order that can take it.
  void SelectNext(bool forward);

  // A control was hidden, disabled or removed: when the focus lies on it, nobody has
  // it any more (nobody is told: the control may be half destroyed).
  void Forget(const TControl* control);
  // The form is being destroyed: nobody has the focus, nobody is told.
  void Clear() { active_ = nullptr; }

 private:
  TWinControl* FindNextControl(TWinControl* current, bool forward) const;

  TForm& form_;
  TWinControl* active_ = nullptr;
};

}  // namespace ui
