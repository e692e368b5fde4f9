#pragma once
// Internal: a form as the library's other classes see it. What a control asks of the form
// it sits on (a repaint, the mouse capture, forgetting a control that was hidden, disabled
// or removed), what the application asks of its forms (an event for the form's window,
// input taken away by a modal form, the application gone), and what the modal loop asks
// (the activation given back). Holds the form's working parts: its window, paint cycle,
// input routing and keyboard focus, whether its window is the active one, and the site of
// the application it belongs to.

#include "platform/display.h"
#include "ui/formfocus.h"
#include "ui/forminput.h"
#include "ui/formwindow.h"
#include "ui/paintcycle.h"

namespace ui {

class FormSite;
class TControl;
class TForm;

class FormHost {
 public:
  // site: the application's, which the form joins once it is made, or nullptr.
  FormHost(TForm& form, FormSite* site);
  FormHost(const FormHost&) = delete;
  FormHost& operator=(const FormHost&) = delete;

  TForm& Form() const { return form_; }
  // The application's site, or nullptr: the form was made without one, or it has gone.
  FormSite* Site() const { return site_; }
  // The display of the application's site, or nullptr without one.
  platform::Display* Display() const;
  FormWindow& Window() { return window_; }
  PaintCycle& Paint() { return paint_; }
  FormInput& Input() { return input_; }
  FormFocus& Focus() { return focus_; }

  // What controls ask of their form. Marks an area of the client (clipped to it) for
  // repainting.
  void InvalidateArea(const TRect& area);
  // Paints what is marked, when the form is shown, and presents it.
  void PaintPending();
  TControl* Capture() const { return input_.Capture(); }
  void SetCapture(TControl* control) { input_.SetCapture(control); }
  // A control was hidden, disabled or removed: the form forgets it as its capture and
  // focused control.
  void ControlHidden(TControl* control);
  void ControlRemoved(TControl* control);

  // What the application asks of its forms. One event from the display for the form's
  // window.
  void HandleEvent(const platform::Event& event);
  // The form lost the right to input (a modal form opened above it).
  void CancelInput() { input_.Cancel(); }
  // The application goes before the form: the form forgets its window without destroying
  // it (the display goes too) and its site.
  void LeaveApplication();

  // Told that its window became, or stopped being, the active one.
  void Activated(bool active);
  bool Active() const { return active_; }
  // The activation given back when a modal form above it ends: the form is the active one
  // at once, its window once the program next waits for input, and not at all when another
  // form has become the active one by then (the handler went on to show the next dialog,
  // which the window manager would otherwise activate right after it had activated this
  // form's window for nothing).
  void ActivateWhenIdle();

 private:
  // A screen reader clicks a control as the mouse would, if the control can be clicked.
  void ClickAccessible(platform::AccessibleId target);

  TForm& form_;
  FormSite* site_;
  FormWindow window_;
  PaintCycle paint_;
  FormInput input_;
  FormFocus focus_;
  bool active_ = false;
};

}  // namespace ui
