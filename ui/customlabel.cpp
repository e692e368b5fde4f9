/*
 * Keeps a label's size fitted to its text and paints that text over an optional background.
 * Setters that change the measured size go through AdjustBounds, which either calls Fit at once
 * or, while the control is loading, leaves a mark that Loaded acts on. Measuring and painting
 * share DoDrawText, so both see the same text, font and prefix rule. The flag adjusting_ is held
 * during a fit, because the resize it makes can come back through BoundsChanged.
 */
#include "ui/customlabel.h"

#include <cstdint>

#include "core/scopedflag.h"

namespace ui {

namespace {

// Wide and tall enough for any caption a label measures.
constexpr int kMeasureExtent = 32767;

}  // namespace

const core::TClassInfo& TCustomLabel::StaticClassInfo() {
  using T = TCustomLabel;
  // Built once, on the first call. The default given with each property repeats the field's
  // initialiser in the class, so the two must change together.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TGraphicControl>("TCustomLabel")
          .Abstract()
          .Protected()
          .Enum("Alignment", &T::Alignment, &T::SetAlignment, kAlignmentNames, taLeftJustify)
          .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize, true)
          .Component("FocusControl", &T::FocusControl, &T::SetFocusControl)
          .Enum("Layout", &T::Layout, &T::SetLayout, kTextLayoutNames, tlTop)
          .Boolean("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar, true)
          .Boolean("Transparent", &T::Transparent, &T::SetTransparent, false)
          .Boolean("WordWrap", &T::WordWrap, &T::SetWordWrap, false)
          .Build();
  return info;
}

TCustomLabel::TCustomLabel(core::TComponent* owner) : TGraphicControl(owner) {
  // UpdateBounds sets the starting size without asking a parent to align.
  UpdateBounds(Left(), Top(), 65, 17);
}

// Alignment moves the text inside the bounds and leaves its measured size alone, so a repaint is
// enough and no fit is made.
void TCustomLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // Switching AutoSize off leaves the label at its present size.
  if (value) AdjustBounds();
}

void TCustomLabel::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
  if (control == focusControl_) return;
  // The old link is dropped before the new one is made, so the label is registered with at most
  // the control it now points to.
  if (focusControl_ != nullptr) focusControl_->RemoveFreeNotification(this);
  focusControl_ = control;
  if (control != nullptr) control->FreeNotification(this);
}

bool TCustomLabel::DialogChar(char c) {
  TWinControl* target = FocusControl();
  if (!showAccelChar_ || target == nullptr || !IsAccel(c, GetLabelText()) || !target->CanFocus()) {
    return false;
  }
  target->SetFocus();
  return true;
}

void TCustomLabel::Notification(core::TComponent* component, core::TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // The control is being destroyed: it has cut the link itself.
  if (operation == core::TOperation::opRemove && component == focusControl_) {
    focusControl_ = nullptr;
  }
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TCustomLabel::TextChanged() {
  // Marks the area at the old size before the fit can shrink it, and also covers a new text that
  // measures the same.
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::BoundsChanged(const TRect& old) {
  TGraphicControl::BoundsChanged(old);
  // Wrapped text depends on the width: a new width (an alignment's) re-fits the height.
  if (wordWrap_ && old.Width() != Width()) AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
  if (!autoSize_ || adjusting_) return;
  if (IsLoading()) {
    fitPending_ = true;
    return;
  }
  Fit(false, false);
}

void TCustomLabel::Loaded() {
  // Read before the inherited Loaded, which forgets both flags.
  const bool keepWidth = WidthLoaded();
  const bool keepHeight = HeightLoaded();
  TGraphicControl::Loaded();
  if (!fitPending_) return;
  fitPending_ = false;
  // AutoSize may have been switched off after the fit was put off, so it is tested again. With
  // both sizes stored there is nothing left to fit.
  if (autoSize_ && !(keepWidth && keepHeight)) Fit(keepWidth, keepHeight);
}

void TCustomLabel::Fit(bool keepWidth, bool keepHeight) {
  if (adjusting_) return;
  core::ScopedFlag adjusting(adjusting_);

  std::string text = GetLabelText();
  unsigned flags = DT_CALCRECT | DT_EXPANDTABS;
  TRect rect = Rect(0, 0, kMeasureExtent, kMeasureExtent);
  if (wordWrap_) {
    flags |= DT_WORDBREAK;
    // Wrapping happens at the present width, so the measured height depends on it.
    rect.Right = Width();
  } else if (text.find_first_of("\r\n") == std::string::npos) {
    // Given only when the text has no line break, since DT_SINGLELINE would make DrawText ignore
    // the breaks.
    flags |= DT_SINGLELINE;
  }
  DoDrawText(rect, flags);

  int width = rect.Width();
  int height = rect.Height();
  int left = Left();
  // A right-aligned label keeps its right edge.
  if (alignment_ == taRightJustify) left = ClampCoord(std::int64_t{left} + Width() - width);
  // An aligned label keeps the size its alignment gives it along that axis.
  TAlign align = Align();
  if (align == alTop || align == alBottom || align == alClient) {
    width = Width();
    left = Left();
  }
  if (align == alLeft || align == alRight || align == alClient) height = Height();
  if (keepWidth) {
    width = Width();
    left = Left();
  }
  if (keepHeight) height = Height();
  SetBounds(left, Top(), width, height);
}

void TCustomLabel::Paint() {
  TCanvas& canvas = Canvas();
  if (!transparent_) {
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    FillBackground(canvas);
  }
  canvas.Brush().SetStyle(bsClear);
  PaintContent();
}

void TCustomLabel::FillBackground(TCanvas& canvas) {
  canvas.FillRect(ClientRect());
}

void TCustomLabel::PaintContent() {
  TRect rect = ClientRect();
  unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0u) | AlignmentFlag(alignment_);
  if (layout_ != tlTop) {
    // DT_CALCRECT rewrites the rectangle it is given, so a copy is measured. The other flags match
    // the drawing call, or the lines could break differently.
    TRect measured = rect;
    DoDrawText(measured, flags | DT_CALCRECT);
    // The client area starts at 0, so measured.Bottom is the text's height. A height of 40 and a
    // text of 16 leave 24 spare: tlBottom moves the text down 24, tlCenter 12.
    int spare = Height() - measured.Bottom;
    OffsetRect(rect, 0, layout_ == tlBottom ? spare : spare / 2);
  }
  DoDrawText(rect, flags);
}

void TCustomLabel::DoDrawText(TRect& rect, unsigned flags) {
  std::string text = GetLabelText();
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // A disabled label is measured here too, because the engraving branch draws.
  if (Enabled() || (flags & DT_CALCRECT) != 0) {
    DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &rect, flags);
  } else {
    DrawEngravedText(canvas, text, rect, flags);
  }
}

TAccessibleDescription TCustomLabel::AccessibleDescription() const {
  // Read from the caption itself, so a subclass that overrides GetLabelText doesn't change what is
  // announced.
  const std::string text = showAccelChar_ ? ReadableCaption(Caption()) : Caption();
  if (text.empty()) return {};
  return {AccessibleRole::Label, text, text, false};
}

}  // namespace ui
