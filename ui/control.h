#pragma once
// TControl: bounds and alignment, visibility, colour and font with their parent-following
// rules, painting requests and mouse handling with capture.
// Only forms have a window of their own: every control paints into its form's image, its
// canvas moved to its corner and clipped to its bounds.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/classes.h"
#include "core/typinfo.h"
#include "graphics/graphics.h"
#include "platform/accessible.h"
#include "ui/accessibility.h"
#include "ui/types.h"

namespace ui {

class TWinControl;
class TForm;

// Whether c is the accelerator character the caption marks with '&' (case-insensitive;
// "&&" is a plain ampersand).
bool IsAccel(char c, const std::string& caption);

// The display's modifier and button bits as a shift state.
TShiftState ShiftStateFromModifiers(std::uint8_t modifiers);

// The base of every control: a component with a place on its parent, painted into its
// form's image and given the mouse input that falls on it.
class TControl : public core::TComponent {
 public:
  explicit TControl(core::TComponent* owner);
  ~TControl() override;

  static const core::TClassInfo& StaticClassInfo();

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) {
    widthLoaded_ = widthLoaded_ || IsLoading();
    SetBounds(left_, top_, value, height_);
  }
  void SetHeight(int value) {
    heightLoaded_ = heightLoaded_ || IsLoading();
    SetBounds(left_, top_, width_, value);
  }
  // Moves and sizes the control in its parent's client coordinates; a negative size
  // counts as 0. Aligned controls keep the place their alignment gives them. Each value
  // lies in kCoordType, else ERangeError naming it and nothing changes.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }

  // (0, 0, ClientWidth, ClientHeight): the area inside the non-client border.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // In kCoordType, else ERangeError; the outer size stops at the end of that range.
  virtual void SetClientWidth(int value);
  virtual void SetClientHeight(int value);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are its parents up to a form that is shown.
  virtual bool Showing() const;

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // Copies at most size - 1 bytes of the caption, never splitting a character, and a
  // terminating zero into buffer; returns the bytes copied.
  int GetTextBuf(char* buffer, int size) const;
  int GetTextLen() const { return static_cast<int>(caption_.size()); }

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font) { font_.Assign(font); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint) { hint_ = hint; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor cursor) { dragCursor_ = cursor; }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode mode) { dragMode_ = mode; }

  // Marks the control for repainting at the next paint cycle, which runs before the
  // message loop waits again.
  virtual void Invalidate();
  // Paints what is marked, now, when the control is showing.
  void Update();
  // Invalidate and Update: the control is painted before Refresh returns.
  void Refresh() { Repaint(); }
  void Repaint();

  bool MouseCapture() const;
  void SetMouseCapture(bool capture);

  // The form the control sits on (a form's is itself), or nullptr.
  TForm* ParentForm() const;
  // Whether this is control or lies on it; compares pointers only, so control may be
  // half destroyed.
  bool Within(const TControl* control) const;
  // The control's corner, and its client origin, in its form's client coordinates.
  TPoint CornerInForm() const;
  TPoint FormOrigin() const;

  // Forgets which sizes were read (WidthLoaded, HeightLoaded).
  void Loaded() override;

  // The form reader places a control on the windowed control it is nested in.
  void SetParentComponent(core::TComponent* parent) override;
  core::TComponent* GetParentComponent() const override;

  // A character typed on the form that no control took: a control whose caption marks
  // it as the accelerator ("&Cancel" for c) acts and returns true.
  virtual bool DialogChar(char) { return false; }

  // What a screen reader is told this control is: its role, name and text, and whether it
  // can be clicked. A control class of another role overrides it; the base leaves the
  // control out (AccessibleRole::Unknown). States and extents follow from the control's
  // properties.
  virtual TAccessibleDescription AccessibleDescription() const { return {}; }
  // Names the control to screen readers, never another control.
  platform::AccessibleId AccessibleId() const { return accessibleId_; }

  // Raises OnClick (what a press and release inside the control does).
  virtual void Click();
  virtual void DblClick();

  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
  const TNotifyEvent& OnDblClick() const { return onDblClick_; }
  void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }
  const TMouseEvent& OnMouseDown() const { return onMouseDown_; }
  void SetOnMouseDown(TMouseEvent handler) { onMouseDown_ = std::move(handler); }
  const TMouseMoveEvent& OnMouseMove() const { return onMouseMove_; }
  void SetOnMouseMove(TMouseMoveEvent handler) { onMouseMove_ = std::move(handler); }
  const TMouseEvent& OnMouseUp() const { return onMouseUp_; }
  void SetOnMouseUp(TMouseEvent handler) { onMouseUp_ = std::move(handler); }
  const TDragDropEvent& OnDragDrop() const { return onDragDrop_; }
  void SetOnDragDrop(TDragDropEvent handler) { onDragDrop_ = std::move(handler); }
  const TDragOverEvent& OnDragOver() const { return onDragOver_; }
  void SetOnDragOver(TDragOverEvent handler) { onDragOver_ = std::move(handler); }
  const TEndDragEvent& OnEndDrag() const { return onEndDrag_; }
  void SetOnEndDrag(TEndDragEvent handler) { onEndDrag_ = std::move(handler); }

  // Mouse input as the form dispatches it, in client coordinates, which lie outside
  // the client area while the mouse is captured. The base versions raise OnMouseDown,
  // OnMouseMove and OnMouseUp.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The mouse capture was taken away (a modal form opened, another control captured).
  virtual void CaptureLost() {}

  // The offset of the client area from the control's corner: a border outside it.
  virtual TPoint ClientOffset() const { return {0, 0}; }

  // The library's own protocol (LibraryKey). What the paint cycle asks of each control:
  // paint into image with the canvas moved to corner and clipped to visible (image pixels).
  // A windowed control's background is erased in its colour first, as the classic desktop
  // does.
  void PaintAt(LibraryKey, TBitmap& image, TPoint corner, const TRect& visible);
  // What a windowed control tells its children. The parent's font or colour changed: a
  // control that follows it copies it.
  void ParentFontChanged(LibraryKey);
  void ParentColorChanged(LibraryKey);
  // The aligner's place for the control: moved and sized without asking the parent to
  // align again.
  void SetAlignedBounds(LibraryKey, int left, int top, int width, int height);

 protected:
  // Draws the control on Canvas(); the canvas is moved to the control's corner (its
  // non-client corner for a windowed control) and clipped to what is visible.
  virtual void Paint() {}
  // Erases the background before Paint: nothing for a control without a window.
  virtual void EraseBackground() {}
  // The canvas this control paints with; subclasses that paint expose it.
  TCanvas& ControlCanvas() { return canvas_; }

  // Told after the bounds changed (the old bounds given), and after the font, colour
  // or text changed.
  virtual void BoundsChanged(const TRect& old);
  virtual void FontChanged();
  virtual void ColorChanged() { Invalidate(); }
  virtual void TextChanged() { Invalidate(); }
  virtual void EnabledChanged() { Invalidate(); }
  virtual void VisibleChanged() {}

  // The initial visibility, without repainting (forms start hidden).
  void InitVisible(bool visible) { visible_ = visible; }
  // Sets the bounds without asking the parent to align; for the aligner itself.
  void UpdateBounds(int left, int top, int width, int height);
  // Asks the parent to re-run its alignment after a change of this control.
  void RequestAlign();
  // Whether Width, or Height, was set while the control was loading: the size its form
  // definition gives it. Forgotten once loaded.
  bool WidthLoaded() const { return widthLoaded_; }
  bool HeightLoaded() const { return heightLoaded_; }

 private:
  void ApplyParentFont();
  void ApplyParentColor();

  TWinControl* parent_ = nullptr;
  platform::AccessibleId accessibleId_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool widthLoaded_ = false;
  bool heightLoaded_ = false;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  TFont font_;
  bool parentFont_ = true;
  bool followingParent_ = false;  // copying the parent's font: ParentFont stays on
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  TCursor dragCursor_ = crDrag;
  TDragMode dragMode_ = dmManual;
  TCanvas canvas_;

  TNotifyEvent onClick_;
  TNotifyEvent onDblClick_;
  TMouseEvent onMouseDown_;
  TMouseMoveEvent onMouseMove_;
  TMouseEvent onMouseUp_;
  TDragDropEvent onDragDrop_;
  TDragOverEvent onDragOver_;
  TEndDragEvent onEndDrag_;
};

}  // namespace ui
