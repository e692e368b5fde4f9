#pragma once
// TCustomLabel: the label base. A graphic control that draws its caption (alignment,
// word wrap, the accelerator character, an opaque or transparent background) and, with
// AutoSize, fits its size to the caption measured in its own font.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/wincontrol.h"

namespace ui {

enum class TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
using enum TTextLayout;

inline constexpr auto kTextLayoutNames =
    core::MakeEnumTable<TTextLayout>("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});

class TCustomLabel : public TGraphicControl {
 public:
  // Opaque, 65 x 17, AutoSize and ShowAccelChar on.
  explicit TCustomLabel(core::TComponent* owner);

  // A label, named and read by its caption; an empty one is left out.
  TAccessibleDescription AccessibleDescription() const override;

  static const core::TClassInfo& StaticClassInfo();

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  // A transparent label paints no background.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // On: '&' marks the next character as the accelerator and '&&' shows one '&'.
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  // The control the accelerator character focuses.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* control);

  // The accelerator character focuses FocusControl.
  bool DialogChar(char c) override;

  // The text the label draws; the caption unless a subclass says otherwise.
  virtual std::string GetLabelText() const { return Caption(); }

 protected:
  // Every label paints the same way: its background in Color unless it is transparent
  // (FillBackground, the brush set), then, with the brush clear, what it draws over it
  // (PaintContent).
  void Paint() final;
  // Fills the background with the brush as set: the client area; a label whose background
  // has another shape fills that.
  virtual void FillBackground(TCanvas& canvas);
  // Draws what the label shows over its background: the text, placed by Alignment and
  // Layout.
  virtual void PaintContent();
  // Draws (or with DT_CALCRECT measures) the label's text in rect with its font; a
  // disabled label's text is engraved.
  virtual void DoDrawText(TRect& rect, unsigned flags);
  // Fits the size to the text when AutoSize is on. While loading it waits for Loaded, so
  // the text is measured once, in the font the label ends with.
  virtual void AdjustBounds();
  // A fit put off while loading is made now, except in the width or height the form
  // definition gave: a label keeps the size it was stored with.
  void Loaded() override;

  void FontChanged() override;
  void TextChanged() override;
  void BoundsChanged(const TRect& old) override;
  void Notification(core::TComponent* component, core::TOperation operation) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TTextLayout layout_ = tlTop;
  TWinControl* focusControl_ =
      nullptr;  // linked for its free notification: it may have another owner
  bool adjusting_ = false;
  bool fitPending_ = false;  // AdjustBounds was asked for while loading

  void Fit(bool keepWidth, bool keepHeight);
};

}  // namespace ui
