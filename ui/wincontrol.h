#pragma once
// TWinControl (holds children, aligns them, takes the keyboard focus), TGraphicControl
// (paints on its parent) and TCustomControl (a windowed control that paints itself).

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/control.h"

namespace ui {

// A control that holds other controls and can take the keyboard focus. Its children
// are destroyed with it.
class TWinControl : public TControl {
 public:
  explicit TWinControl(core::TComponent* owner);
  ~TWinControl() override;

  static const core::TClassInfo& StaticClassInfo();

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

  // The position among its parent's focusable children, 0 first.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { tabStop_ = value; }
  // Appends the windowed controls inside this one, each followed by those inside it, in
  // tab order: the order Tab moves the focus in.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;

  // Showing and enabled with every parent enabled.
  virtual bool CanFocus() const;
  bool Focused() const;
  // Makes this the focused control of its form; raises EInvalidOperation when the
  // control cannot take the focus.
  void SetFocus();

  // The deepest visible, enabled child under a point of the client area, or nullptr.
  TControl* ControlAtPos(TPoint point) const;

  // Realigns the children now; once loading is over, changes realign by themselves.
  void Realign() { AlignControls(nullptr); }
  // Places the aligned children; `changed` goes first among equals.
  void AlignControls(TControl* changed);

  // The library's own protocol (LibraryKey). What a child tells its parent: it joined (its
  // Parent is already this control) or left. TControl::SetParent and the control's
  // destructor call them.
  void InsertControl(LibraryKey, TControl* control);
  void RemoveControl(LibraryKey, TControl* control);
  // Told by its form that it gained or lost the keyboard focus: FocusChanged, then
  // OnEnter or OnExit unless FocusChanged freed the control.
  void NotifyFocus(LibraryKey, bool focused);

  // The area the aligned children share: the client rectangle less bevels and borders.
  virtual void AdjustClientRect(TRect& /*rect*/) const {}

  const TKeyEvent& OnKeyDown() const { return onKeyDown_; }
  void SetOnKeyDown(TKeyEvent handler) { onKeyDown_ = std::move(handler); }
  const TKeyPressEvent& OnKeyPress() const { return onKeyPress_; }
  void SetOnKeyPress(TKeyPressEvent handler) { onKeyPress_ = std::move(handler); }
  const TKeyEvent& OnKeyUp() const { return onKeyUp_; }
  void SetOnKeyUp(TKeyEvent handler) { onKeyUp_ = std::move(handler); }
  const TNotifyEvent& OnEnter() const { return onEnter_; }
  void SetOnEnter(TNotifyEvent handler) { onEnter_ = std::move(handler); }
  const TNotifyEvent& OnExit() const { return onExit_; }
  void SetOnExit(TNotifyEvent handler) { onExit_ = std::move(handler); }

  void Loaded() override;
  // The form writer nests the child controls that root owns.
  void GetChildren(const std::function<void(core::TComponent*)>& proc,
                   const core::TComponent* root) const override;

  // Keys as the form routes them; setting key to 0 consumes it. The base versions raise
  // OnKeyDown, OnKeyPress and OnKeyUp.
  virtual void KeyDown(std::uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void KeyUp(std::uint16_t& key, TShiftState shift);
  // Enter and Escape offered to every control of the form (the default and cancel
  // buttons take them); true when the control used the key.
  virtual bool DialogKey(std::uint16_t key, TShiftState shift);

 protected:
  void BoundsChanged(const TRect& old) override;
  void FontChanged() override;
  void ColorChanged() override;
  // Told when it gains or loses the focus (repaints by default).
  virtual void FocusChanged(bool focused);
  void DoEnter();
  void DoExit();
  // A window's background is erased in its colour before it paints.
  void EraseBackground() override;

  // Set by a destructor: removing the children then needs no realigning or repainting.
  void BeginDestroy() { destroying_ = true; }
  bool Destroying() const { return destroying_; }

 private:
  void FixupTabOrder();

  std::vector<TControl*> controls_;    // not owned, in insertion order
  std::vector<TWinControl*> tabList_;  // windowed children in tab order
  int loadedTabOrder_ = -1;            // as read, applied once loading is over
  bool tabStop_ = false;
  bool aligning_ = false;
  bool destroying_ = false;

  TKeyEvent onKeyDown_;
  TKeyPressEvent onKeyPress_;
  TKeyEvent onKeyUp_;
  TNotifyEvent onEnter_;
  TNotifyEvent onExit_;
};

// A control without a window or children of its own, painting on its parent.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(core::TComponent* owner) : TControl(owner) {}

  static const core::TClassInfo& StaticClassInfo();

  TCanvas& Canvas() { return ControlCanvas(); }
};

// A windowed control that paints itself on Canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(core::TComponent* owner) : TWinControl(owner) {}

  static const core::TClassInfo& StaticClassInfo();

  TCanvas& Canvas() { return ControlCanvas(); }
};

}  // namespace ui
