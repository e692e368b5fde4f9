/*
 * Publishes the properties of the label and the push button, registers both classes and implements
 * the button. Mouse and Space handling set mouseDown_, pointerInside_ and spaceDown_, from which
 * Down derives the pushed look; Paint combines that with the focus and Active. Releasing Space,
 * the dialog keys and the accelerator all end in Click, which hands the button's result to the
 * form before the handlers run.
 */
#include "ui/stdctrls.h"

#include "ui/form.h"

namespace ui {

const core::TClassInfo& TLabel::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TLabel, TCustomLabel>("TLabel")
          .Publish({"Align",       "Alignment",   "AutoSize",   "Caption",        "Color",
                    "DragCursor",  "DragMode",    "Enabled",    "FocusControl",   "Font",
                    "Layout",      "ParentColor", "ParentFont", "ParentShowHint", "ShowAccelChar",
                    "ShowHint",    "Transparent", "Visible",    "WordWrap",       "OnClick",
                    "OnDblClick",  "OnDragDrop",  "OnDragOver", "OnEndDrag",      "OnMouseDown",
                    "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

const core::TClassInfo& TButton::StaticClassInfo() {
  using T = TButton;
  // The defaults here match the constructor and the field initialisers (Cancel and Default false,
  // ModalResult mrNone, tab stop on); change both together.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TCustomControl>("TButton")
          .Boolean("Cancel", &T::Cancel, &T::SetCancel, false)
          .Publish("Caption")
          .Boolean("Default", &T::Default, &T::SetDefault, false)
          .Publish({"DragCursor", "DragMode", "Enabled", "Font"})
          .Integer("ModalResult", &T::ModalResult, &T::SetModalResult, core::kInt32, mrNone)
          .Publish({"ParentFont", "ParentShowHint", "ShowHint", "TabOrder"})
          .Publish("TabStop")
          .Default(1)
          .Publish({"Visible", "OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                    "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

namespace {
// Exists for its initialiser, which registers the classes while the program's statics are set up.
const bool kRegistered = core::RegisterClasses<TLabel, TButton>();
}  // namespace

TButton::TButton(core::TComponent* owner) : TCustomControl(owner) {
  UpdateBounds(Left(), Top(), 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  Invalidate();
}

bool TButton::Active() const {
  TForm* form = ParentForm();
  TWinControl* focused = form != nullptr ? form->ActiveControl() : nullptr;
  // Any focused button takes Enter over from the default one: with OK as default and Cancel
  // focused, only Cancel is active; once an edit field has the focus, OK is again.
  if (dynamic_cast<TButton*>(focused) != nullptr) return focused == this;
  return default_;
}

void TButton::Click() {
  // Set first, so that an OnClick handler can still change it, for example back to mrNone to keep
  // a modal form open.
  if (TForm* form = ParentForm(); form != nullptr) form->SetModalResult(modalResult_);
  TCustomControl::Click();
}

void TButton::SetPressedLook(bool mouseDown, bool inside) {
  bool before = Down();
  mouseDown_ = mouseDown;
  pointerInside_ = inside;
  // Moves that stay inside or outside cost no repaint; only crossing the edge flips the look.
  // While Space holds the button down, the mouse changes nothing visible.
  if (Down() != before) Repaint();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) SetPressedLook(true, ClientRect().Contains(TPoint{x, y}));
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  if (mouseDown_) SetPressedLook(true, ClientRect().Contains(TPoint{x, y}));
  TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) SetPressedLook(false, false);
  TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::CaptureLost() {
  TCustomControl::CaptureLost();
  // Losing the capture ends the press, so the button does not stay pushed in if no MouseUp
  // follows.
  SetPressedLook(false, false);
}

void TButton::KeyDown(std::uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // The key is read after the base call, which gets it by reference and may change it. Repeats of
  // a held Space stop at spaceDown_.
  if (key == platform::kKeySpace && !spaceDown_) {
    spaceDown_ = true;
    Repaint();
  }
}

void TButton::KeyUp(std::uint16_t& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  if (key == platform::kKeySpace && spaceDown_) {
    // The button is up and repainted before Click, whose handler may run long or open a modal
    // form.
    spaceDown_ = false;
    Repaint();
    Click();
  }
}

bool TButton::DialogKey(std::uint16_t key, TShiftState shift) {
  if (!(shift & TShiftState{ssShift, ssAlt, ssCtrl}).Empty()) return false;
  bool mine = (key == platform::kKeyReturn && Active()) || (key == platform::kKeyEscape && cancel_);
  // A button that cannot take the focus (hidden, disabled) takes no keys either.
  if (!mine || !CanFocus()) return false;
  Click();
  return true;
}

bool TButton::DialogChar(char c) {
  if (!IsAccel(c, Caption()) || !CanFocus()) return false;
  SetFocus();
  Click();
  return true;
}

void TButton::FocusChanged(bool focused) {
  // The release of a held Space may now go to another control; dropping the press here means no
  // click follows.
  if (!focused && spaceDown_) spaceDown_ = false;
  // The default frame moves with the focus between buttons: repaint them all.
  if (TForm* form = ParentForm(); form != nullptr) {
    form->Invalidate();
  } else {
    Invalidate();
  }
}

void TButton::EnabledChanged() {
  if (!Enabled()) {
    // Disabling in mid-press drops it: Down turns false, and a later release of Space clicks
    // nothing.
    spaceDown_ = false;
    mouseDown_ = false;
  }
  TCustomControl::EnabledChanged();
}

// Works inward, shrinking rect after each line drawn, so the returned face depends on the state. A
// pressed, active button with a 75 x 25 client area loses two pixels a side and returns 71 x 21.
TRect TButton::DrawFrame() {
  TCanvas& canvas = Canvas();
  TRect rect = ClientRect();
  if (Active() || Focused()) {
    canvas.Brush().SetColor(clWindowFrame);
    canvas.FrameRect(rect);
    InflateRect(rect, -1, -1);
  }
  if (Down()) {
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(rect);
    InflateRect(rect, -1, -1);
  } else {
    Frame3D(canvas, rect, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(canvas, rect, cl3DLight, clBtnShadow, 1);
  }
  canvas.Brush().SetColor(clBtnFace);
  // The style is set too, because DrawCaption switches the canvas brush to bsClear.
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(rect);
  return rect;
}

void TButton::DrawCaption(const TRect& rect) {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  canvas.Brush().SetStyle(bsClear);
  const std::string& text = Caption();
  unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  TRect r = rect;
  if (Enabled()) {
    DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r, flags);
  } else {
    DrawEngravedText(canvas, text, r, flags);
  }
}

void TButton::Paint() {
  TRect face = DrawFrame();
  TRect text = face;
  if (Down()) OffsetRect(text, 1, 1);
  DrawCaption(text);
  if (Focused()) {
    // Measured from the client area, not from the face, whose size changes with the press: the
    // focus rectangle stays put while the caption shifts by one pixel.
    TRect focus = ClientRect();
    InflateRect(focus, -4, -4);
    Canvas().DrawFocusRect(focus);
  }
}

}  // namespace ui
