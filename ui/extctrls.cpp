/*
 * Paints and lays out a bevelled container, and keeps a component armed in the application's timer
 * queue. The panel's layout and its painting work out the same frame separately, from border,
 * bevels and border width, so a change to one needs the same change in the other. Its setters
 * realign or repaint only when a value differs. The timer's setters lead to one routine that
 * disarms and, if the conditions hold, arms again.
 */
#include "ui/extctrls.h"

#include <algorithm>
#include <chrono>

#include "ui/application.h"
#include "ui/librarykey.h"
#include "ui/timerqueue.h"

namespace ui {

namespace {

struct BevelColors {
  TColor top;
  TColor bottom;
};

BevelColors ColorsOf(TPanelBevel bevel) {
  return bevel == bvLowered ? BevelColors{clBtnShadow, clBtnHighlight}
                            : BevelColors{clBtnHighlight, clBtnShadow};
}

// Rings past the middle of the rectangle draw nothing: a huge width costs no time.
int RingsThatFit(const TRect& rect, int rings) {
  // Rounds up so that an odd middle row still gets its ring: a side of 5 holds 3 rings, one of 4
  // holds 2.
  int fit = (std::min(rect.Width(), rect.Height()) + 1) / 2;
  return std::clamp(rings, 0, std::max(fit, 0));
}

}  // namespace

const core::TClassInfo& TCustomPanel::StaticClassInfo() {
  using T = TCustomPanel;
  // Built once, on the first call. The defaults repeat the member initialisers in the class, so
  // change both together.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TCustomControl>("TCustomPanel")
          .Abstract()
          .Protected()
          .Enum("Alignment", &T::Alignment, &T::SetAlignment, kAlignmentNames, taCenter)
          .Enum("BevelInner", &T::BevelInner, &T::SetBevelInner, kPanelBevelNames, bvNone)
          .Enum("BevelOuter", &T::BevelOuter, &T::SetBevelOuter, kPanelBevelNames, bvRaised)
          .Integer("BevelWidth", &T::BevelWidth, &T::SetBevelWidth, {1, INT32_MAX}, 1)
          .Integer("BorderWidth", &T::BorderWidth, &T::SetBorderWidth, {0, INT32_MAX}, 0)
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, kBorderStyleNames, bsNone)
          .Build();
  return info;
}

const core::TClassInfo& TPanel::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TPanel, TCustomPanel>("TPanel")
          .Publish({"Align", "Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth",
                    "BorderStyle", "Caption"})
          .Publish("Color")
          .Default(clBtnFace)
          .Publish({"DragCursor", "DragMode", "Enabled", "Font"})
          .Publish("ParentColor")
          .Default(0)
          .Publish({"ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible",
                    "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
                    "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

const core::TClassInfo& TTimer::StaticClassInfo() {
  using T = TTimer;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TComponent>("TTimer")
          .Boolean("Enabled", &T::Enabled, &T::SetEnabled, true)
          .Integer("Interval", &T::Interval, &T::SetInterval, {0, UINT32_MAX}, 1000)
          .Event("OnTimer", &T::OnTimer, &T::SetOnTimer)
          .Build();
  return info;
}

namespace {
// Initialising this constant registers the two classes at start-up; the abstract base is left out.
const bool kRegistered = core::RegisterClasses<TPanel, TTimer>();
}  // namespace

TCustomPanel::TCustomPanel(core::TComponent* owner) : TCustomControl(owner) {
  UpdateBounds(Left(), Top(), 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::Changed() {
  // The bevels and borders decide what AdjustClientRect leaves, so aligned children are placed
  // anew before the repaint.
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel bevel) {
  if (bevel == bevelInner_) return;
  bevelInner_ = bevel;
  Changed();
}

void TCustomPanel::SetBevelOuter(TPanelBevel bevel) {
  if (bevel == bevelOuter_) return;
  bevelOuter_ = bevel;
  Changed();
}

void TCustomPanel::SetBevelWidth(int width) {
  width = std::max(width, 0);
  if (width == bevelWidth_) return;
  bevelWidth_ = width;
  Changed();
}

void TCustomPanel::SetBorderWidth(int width) {
  width = std::max(width, 0);
  if (width == borderWidth_) return;
  borderWidth_ = width;
  Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
  if (style != bsNone) style = bsSingle;
  if (style == borderStyle_) return;
  borderStyle_ = style;
  Changed();
}

TPoint TCustomPanel::ClientOffset() const {
  // Client coordinates start inside the border: with bsSingle a panel of 185 by 41 has a client
  // area of 181 by 37 at (2, 2).
  return {BorderSize(), BorderSize()};
}

TRect TCustomPanel::ClientRect() const {
  int border = BorderSize();
  return Rect(0, 0, std::max(0, Width() - 2 * border), std::max(0, Height() - 2 * border));
}

void TCustomPanel::AdjustClientRect(TRect& rect) const {
  // 64 bits, since three widths of up to INT32_MAX each would overflow an int.
  std::int64_t inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  // Wider insets than the rectangle leave an empty area, not an inverted one.
  int dx = static_cast<int>(std::min<std::int64_t>(inset, rect.Width() / 2));
  int dy = static_cast<int>(std::min<std::int64_t>(inset, rect.Height() / 2));
  InflateRect(rect, -dx, -dy);
  // Halving an odd side leaves one pixel over: with an inset of 30, a height of 41 gives a dy of
  // 20 and one row left, which is collapsed to none here.
  if (inset > dx) rect.Right = rect.Left = rect.Left + rect.Width() / 2;
  if (inset > dy) rect.Bottom = rect.Top = rect.Top + rect.Height() / 2;
}

void TCustomPanel::Paint() {
  TCanvas& canvas = Canvas();
  // Starts from the whole control, not ClientRect, because the border is drawn too. Each Frame3D
  // call shrinks rect to what lies inside its rings.
  TRect rect = Rect(0, 0, Width(), Height());
  if (borderStyle_ != bsNone) {
    // The sunken client edge, outside the client area.
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
    // Two single rings make up the 2 pixels that BorderSize reports.
    Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
  }
  if (bevelOuter_ != bvNone) {
    BevelColors colors = ColorsOf(bevelOuter_);
    Frame3D(canvas, rect, colors.top, colors.bottom, RingsThatFit(rect, bevelWidth_));
  }
  Frame3D(canvas, rect, Color(), Color(), RingsThatFit(rect, borderWidth_));
  if (bevelInner_ != bvNone) {
    BevelColors colors = ColorsOf(bevelInner_);
    Frame3D(canvas, rect, colors.top, colors.bottom, RingsThatFit(rect, bevelWidth_));
  }
  canvas.Brush().SetColor(Color());
  // Set again for each paint, as drawing the caption leaves the brush at bsClear.
  canvas.Brush().SetStyle(bsSolid);
  if (!rect.IsEmpty()) canvas.FillRect(rect);
  const std::string& text = Caption();
  if (text.empty() || rect.IsEmpty()) return;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(Font());
  unsigned flags = DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | AlignmentFlag(alignment_);
  DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &rect, flags);
}

TTimer::TTimer(core::TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  // The queued callback holds this, so it must be gone before the object is.
  Stop();
}

void TTimer::Stop() {
  // Without an application there is no queue to reach, and only the id is dropped.
  if (id_ && Application != nullptr) Application->Timers(LibraryKey{}).Remove(*id_);
  id_.reset();
}

void TTimer::UpdateTimer() {
  // Disarming first means that a changed interval or handler starts a new period from now, and
  // leaves no second entry queued.
  Stop();
  // While loading, the setters only store their values; Loaded arms the timer afterwards.
  if (!enabled_ || interval_ == 0 || !onTimer_ || IsLoading() || Designing()) return;
  if (Application == nullptr) {
    throw EInvalidOperation("A timer runs only while the application object exists");
  }
  TApplication& app = *Application;
  try {
    id_ = app.Timers(LibraryKey{})
              .Add(app.Display().Now(), std::chrono::milliseconds(interval_), [this] { Timer(); });
  } catch (...) {
    // A timer that could not start is not left looking enabled.
    enabled_ = false;
    throw;
  }
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::Loaded() {
  // The base goes first, because UpdateTimer arms nothing while IsLoading holds.
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::Timer() {
  if (onTimer_) onTimer_(this);
}

}  // namespace ui
