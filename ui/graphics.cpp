/*
 * Holds the state behind drawing: brushes and pens that report their changes, and a canvas whose
 * font, brush, pen, target and clip live in a DeviceContext it owns. Callers give clip rectangles
 * relative to the origin, but the clip is stored in the target's pixels, so it is shifted on the
 * way in and back on the way out.
 */
#include "ui/graphics.h"

#include "ui/device_context.h"

namespace ui {

void TBrush::Changed() {
  if (OnChange) OnChange();
}

void TBrush::SetColor(TColor color) {
  // Setting the same value returns early, so OnChange fires for real changes only.
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Copies both fields before the single notification, so a listener never sees a half-assigned
// brush. A source of another type is left to TPersistent.
void TBrush::Assign(const core::TPersistent& source) {
  const auto* brush = dynamic_cast<const TBrush*>(&source);
  if (brush == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (brush->color_ == color_ && brush->style_ == style_) return;
  color_ = brush->color_;
  style_ = brush->style_;
  Changed();
}

void TPen::Changed() {
  if (OnChange) OnChange();
}

void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TPen::SetWidth(int width) {
  // Raised to 1 before the comparison: a width of 0 on a pen already 1 wide notifies nobody.
  if (width < 1) width = 1;
  if (width == width_) return;
  width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TPen::Assign(const core::TPersistent& source) {
  const auto* pen = dynamic_cast<const TPen*>(&source);
  if (pen == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (pen->color_ == color_ && pen->width_ == width_ && pen->style_ == style_) return;
  color_ = pen->color_;
  width_ = pen->width_;
  style_ = pen->style_;
  Changed();
}

TCanvas::TCanvas() : dc_(std::make_unique<DeviceContext>()) {}
TCanvas::TCanvas(TBitmap& target) : TCanvas() {
  SetTarget(&target);
}
// Defined here because destroying the unique_ptr needs the complete DeviceContext.
TCanvas::~TCanvas() = default;

TBitmap* TCanvas::Target() const {
  return dc_->target;
}
void TCanvas::SetTarget(TBitmap* target) {
  dc_->SetTarget(target);
}

TFont& TCanvas::Font() {
  return dc_->font;
}
const TFont& TCanvas::Font() const {
  return dc_->font;
}
TBrush& TCanvas::Brush() {
  return dc_->brush;
}
const TBrush& TCanvas::Brush() const {
  return dc_->brush;
}
TPen& TCanvas::Pen() {
  return dc_->pen;
}
const TPen& TCanvas::Pen() const {
  return dc_->pen;
}
// The handle points to the canvas's own context: it is valid only while the canvas lives, and what
// is changed through it shows in the canvas.
HDC TCanvas::Handle() {
  return dc_.get();
}

void TCanvas::FillRect(const TRect&) {}
void TCanvas::FrameRect(const TRect&) {}
void TCanvas::Rectangle(int, int, int, int) {}
void TCanvas::Polygon(std::span<const TPoint>) {}
void TCanvas::Polyline(std::span<const TPoint>) {}
void TCanvas::MoveTo(int x, int y) {
  dc_->penPos = TPoint{x, y};
}
void TCanvas::LineTo(int x, int y) {
  dc_->penPos = TPoint{x, y};
}
TPoint TCanvas::PenPos() const {
  return dc_->penPos;
}
void TCanvas::DrawFocusRect(const TRect&) {}
void TCanvas::TextOut(int, int, std::string_view) {}
void TCanvas::TextRect(const TRect&, int, int, std::string_view) {}
TSize TCanvas::TextExtent(std::string_view) {
  return {};
}
void TCanvas::Draw(int, int, const TBitmap&) {}
void TCanvas::BrushCopy(const TRect&, const TBitmap&, const TRect&, TColor) {}
TColor TCanvas::Pixel(int, int) const {
  return -1;
}
void TCanvas::SetPixel(int, int, TColor) {}

TPoint TCanvas::Origin() const {
  return dc_->state.origin;
}
// The clip does not move with the origin. With a clip of {0, 0, 100, 100}, an origin of 10,20
// makes ClipRect report {-10, -20, 90, 80}.
void TCanvas::SetOrigin(TPoint origin) {
  dc_->state.origin = origin;
}

TRect TCanvas::ClipRect() const {
  TRect r = dc_->state.clip;
  OffsetRect(r, -dc_->state.origin.X, -dc_->state.origin.Y);
  return r;
}

// Replaces the clip, so it may grow again, up to the target's bounds; IntersectClipRect can only
// shrink it. Without a target the bounds are empty, and so is the clip.
void TCanvas::SetClipRect(const TRect& rect) {
  TRect r = rect;
  OffsetRect(r, dc_->state.origin.X, dc_->state.origin.Y);
  dc_->state.clip = IntersectRect(r, dc_->TargetBounds());
}

void TCanvas::IntersectClipRect(const TRect& rect) {
  TRect r = rect;
  OffsetRect(r, dc_->state.origin.X, dc_->state.origin.Y);
  dc_->state.clip = IntersectRect(r, dc_->state.clip);
}

// Origin and clip are saved; font, brush, pen and pen position lie outside the state and keep
// later changes.
void TCanvas::SaveState() {
  dc_->saved.push_back(dc_->state);
}

void TCanvas::RestoreState() {
  // A restore without a matching save changes nothing.
  if (dc_->saved.empty()) return;
  dc_->state = dc_->saved.back();
  dc_->saved.pop_back();
}

void DeviceContext::SetTarget(TBitmap* bitmap) {
  // Set first, because TargetBounds reads it for the new clip. The saved states go too, as their
  // clips belong to the former bitmap.
  target = bitmap;
  saved.clear();
  state = State{TPoint{}, TargetBounds()};
}

TRect DeviceContext::TargetBounds() const {
  return target ? TRect{0, 0, target->Width(), target->Height()} : TRect{};
}

}  // namespace ui
