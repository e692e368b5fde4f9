#pragma once
// Standard controls: TLabel and the classic 3D push button TButton.

#include <cstdint>

#include "ui/controls.h"

namespace ui {

// The label base with its properties published.
class TLabel : public TCustomLabel {
 public:
  explicit TLabel(core::TComponent* owner) : TCustomLabel(owner) {}
  static const core::TClassInfo& StaticClassInfo();
};

// A push button drawn in the classic 3D look: pressed while the left button or Space
// holds it, a dotted focus rectangle while focused, a black frame while it is the
// button Enter presses. A click copies ModalResult to the form, then raises OnClick.
class TButton : public TCustomControl {
 public:
  explicit TButton(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();

  // Escape presses a cancel button, while it can take the focus.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // Enter presses the default button unless another button has the focus.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }

  void Click() override;
  // A push button named by its caption; its action clicks it.
  TAccessibleDescription AccessibleDescription() const override {
    return {AccessibleRole::PushButton, ReadableCaption(Caption()), std::nullopt, true};
  }
  // Whether Enter presses this button now.
  bool Active() const;
  // Drawn pushed in.
  bool Down() const { return (mouseDown_ && pointerInside_) || spaceDown_; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyUp(std::uint16_t& key, TShiftState shift) override;
  bool DialogKey(std::uint16_t key, TShiftState shift) override;
  bool DialogChar(char c) override;

 protected:
  void Paint() override;
  // Draws the frame for the current state and returns the face inside it.
  TRect DrawFrame();
  // Draws the caption in rect, centred, engraved when disabled.
  void DrawCaption(const TRect& rect);
  void CaptureLost() override;
  void FocusChanged(bool focused) override;
  void EnabledChanged() override;

 private:
  void SetPressedLook(bool mouseDown, bool inside);

  bool cancel_ = false;
  bool default_ = false;
  TModalResult modalResult_ = mrNone;
  bool mouseDown_ = false;
  bool pointerInside_ = false;
  bool spaceDown_ = false;
};

}  // namespace ui
