/*
 * Canvas calls become work on one DeviceContext, which holds the target, font, brush, pen, pen
 * position, and the origin and clip. Shapes read the brush and pen at the moment of the call, so
 * these must be set beforehand. Text goes through OneLine, whose glyphs and width TextOut draws
 * and fills by, while TextExtent takes the width alone. The origin and clip setters end in
 * StateChanged, and saved states form a stack that TCanvasState pushes and pops. Brushes and pens
 * call OnChange only when a value really differs.
 */
#include "graphics/graphics.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "graphics/devicecontext.h"
#include "graphics/text/fontface.h"
#include "graphics/text/textlayout.h"

namespace ui {

void TBrush::Changed() {
  if (OnChange) OnChange();
}

void TBrush::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Both fields are compared before either is written, so a copy that changes colour and style
// notifies once, with both already in place. Assigning a brush to itself is silent, and OnChange
// stays with its own brush.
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
  // Clamped before the comparison: SetWidth(0) on a pen of width 1 changes nothing and notifies
  // nobody.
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
// Delegating to the default constructor first gives SetTarget a device context to work on.
TCanvas::TCanvas(TBitmap& target) : TCanvas() {
  SetTarget(&target);
}
// Deleting the DeviceContext needs its complete type, which devicecontext.h supplies here.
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
// The canvas keeps ownership: the handle is good only as long as the canvas lives.
HDC TCanvas::Handle() {
  return dc_.get();
}

void TCanvas::FillRect(const TRect& rect) {
  if (dc_->brush.Style() == bsSolid) dc_->Fill(rect, dc_->brush.Color());
}

void TCanvas::FrameRect(const TRect& rect) {
  if (dc_->brush.Style() == bsSolid) dc_->Frame(rect, dc_->brush.Color());
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  // The corners may come in any order: (10, 8, 2, 3) becomes left 2, top 3, right 10, bottom 8.
  TRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (dc_->brush.Style() == bsSolid) dc_->Fill(r, dc_->brush.Color());
  if (dc_->pen.Style() == psClear || r.IsEmpty()) return;
  // The pen's rings, one pixel each from the edge inwards, as four bands: a wide pen on a
  // large rectangle costs what it covers, not a frame per ring.
  const std::int64_t width = dc_->pen.Width();
  // Where the bands from opposite sides would meet, the pen covers everything. A width of 5 on a
  // rectangle 10 across gives 10 >= 10 and fills it whole; a width of 4 leaves 2 columns of brush
  // between the bands. The 64-bit width keeps the doubling from overflowing.
  if (2 * width >= r.Width() || 2 * width >= r.Height()) {
    dc_->Fill(r, dc_->pen.Color());
    return;
  }
  const int w = static_cast<int>(width);  // under half a 32-bit width
  dc_->Fill(TRect{r.Left, r.Top, r.Right, r.Top + w}, dc_->pen.Color());
  dc_->Fill(TRect{r.Left, r.Bottom - w, r.Right, r.Bottom}, dc_->pen.Color());
  // The side bands start below the top band and end above the bottom one, so no corner is filled
  // twice.
  dc_->Fill(TRect{r.Left, r.Top + w, r.Left + w, r.Bottom - w}, dc_->pen.Color());
  dc_->Fill(TRect{r.Right - w, r.Top + w, r.Right, r.Bottom - w}, dc_->pen.Color());
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  if (dc_->brush.Style() == bsSolid) dc_->FillPolygon(points, dc_->brush.Color());
  for (std::size_t i = 0; i < points.size(); ++i)
    dc_->Line(points[i], points[(i + 1) % points.size()], dc_->pen);
  // The outline closes at the first point, but the pen position is left at the last point given.
  dc_->penPos = points.back();
}

// Starting at 1 means a single point draws no line, though it still moves the pen position. An
// empty span does neither.
void TCanvas::Polyline(std::span<const TPoint> points) {
  for (std::size_t i = 1; i < points.size(); ++i)
    dc_->Line(points[i - 1], points[i], dc_->pen);
  if (!points.empty()) dc_->penPos = points.back();
}

void TCanvas::MoveTo(int x, int y) {
  dc_->penPos = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
  dc_->Line(dc_->penPos, TPoint{x, y}, dc_->pen);
  dc_->penPos = TPoint{x, y};
}

TPoint TCanvas::PenPos() const {
  return dc_->penPos;
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  dc_->InvertDottedFrame(rect);
}

namespace {

// The text as one line from x = 0: shaped, in visual order, with its fallback faces; no
// prefix characters, no tab stops. Only what can show inside the clip is kept.
LaidOutLine OneLine(DeviceContext& dc, const FontFace& face, std::string_view text, std::int64_t x,
                    std::int64_t y, bool place) {
  // Plain ASCII the face draws one glyph a character, as most captions are: placed here,
  // without the layout's machinery.
  const std::bitset<128>& alone = face.AsciiAlone(false);
  LaidOutLine plain;
  // Longer texts go to the layout, which is given a visibility test and so need not keep a glyph
  // for every character.
  bool simple = text.size() <= 4096;
  for (std::size_t i = 0; simple && i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The range test must come first, as the bitset has only 128 entries to index.
    if (b >= 0x80 || !alone[b]) {
      simple = false;
      break;
    }
    const FontFace::Glyph& g = face.GlyphOf(b);
    // Each glyph is placed at the width so far: advances of 7, 5 and 6 put glyphs at 0, 7 and 12
    // and leave a width of 18. Without placing, only the sum is kept.
    if (place)
      plain.glyphs.push_back(
          PlacedGlyph{&face, static_cast<std::uint32_t>(g.index), g.advance, 0, 0, plain.width});
    plain.width += g.advance;
  }
  // Empty text also ends here, with no glyphs and width 0. If the loop gave up midway, its partial
  // line is dropped and the layout starts again from the whole text.
  if (simple) return plain;

  TextLayoutInput layout;
  layout.text = text;
  layout.format = DT_SINGLELINE | DT_NOPREFIX;
  layout.face = &face;
  layout.placeChars = place;
  // Set only for drawing: a measurement must count the whole text, wherever the clip lies.
  if (place) layout.visible = [&](std::int64_t) { return dc.VisibleAlong(face, x, y); };
  LaidOutLine result;
  LayOutText(layout, [&result](const LaidOutLine& line) {
    result = line;
    return false;
  });
  return result;
}

}  // namespace

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const FontFace& face = dc_->Face();
  // The line is laid out before the background is filled, because the fill needs its width.
  const LaidOutLine line = OneLine(*dc_, face, text, x, y, true);
  if (dc_->brush.Style() == bsSolid) dc_->FillCell(face, x, y, line.width, dc_->brush.Color());
  dc_->DrawRun(face, x, y, line.glyphs, dc_->font.Color());
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  // Must precede the narrowing of the clip, so that leaving the function, by an exception too,
  // brings the caller's clip back.
  TCanvasState keep(*this);
  IntersectClipRect(rect);
  if (dc_->brush.Style() == bsSolid) dc_->Fill(rect, dc_->brush.Color());
  const FontFace& face = dc_->Face();
  const LaidOutLine line = OneLine(*dc_, face, text, x, y, true);
  dc_->DrawRun(face, x, y, line.glyphs, dc_->font.Color());
}

TSize TCanvas::TextExtent(std::string_view text) {
  const FontFace& face = dc_->Face();
  // With placing off, the position has no effect, hence the zeros.
  const std::int64_t width = OneLine(*dc_, face, text, 0, 0, false).width;
  // A measure is a size: it stops at the end of the range of sizes.
  return TSize{ClampCoord(width), ClampCoord(face.Metrics().tmHeight)};
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  // A bitmap holding part of a picture puts the picture's corner at (x, y).
  const TRect part = bitmap.BoundsRect();
  // Added in 64 bits and then saturated, as a position near the end of the int range plus the
  // part's offset would overflow. A part starting at column 16 drawn at x = 5 lands at 21.
  dc_->CopyBitmap(Saturate(std::int64_t{x} + part.Left), Saturate(std::int64_t{y} + part.Top),
                  bitmap, part, false, clNone);
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source,
                        TColor transparentColor) {
  // The copied size is the smaller of the two rectangles, with no scaling: a source 30 wide into a
  // dest 20 wide copies its first 20 columns, and the reverse leaves the last 10 columns of dest
  // untouched.
  TRect src{source.Left, source.Top,
            Saturate(std::int64_t{source.Left} + std::min(source.Width(), dest.Width())),
            Saturate(std::int64_t{source.Top} + std::min(source.Height(), dest.Height()))};
  dc_->CopyBitmap(dest.Left, dest.Top, bitmap, src, true, transparentColor);
}

TColor TCanvas::Pixel(int x, int y) const {
  return dc_->GetPixel(x, y);
}
void TCanvas::SetPixel(int x, int y, TColor color) {
  dc_->PutPixel(x, y, color);
}

TPoint TCanvas::Origin() const {
  return dc_->state.origin;
}
void TCanvas::SetOrigin(TPoint origin) {
  dc_->state.origin = origin;
  dc_->StateChanged();
}

// The clip is stored in target pixels, so the origin is taken off here: with origin X at 10, a
// stored left edge of 30 reads as 20. Moving the origin therefore keeps the clip on the same
// pixels but changes what this returns.
TRect TCanvas::ClipRect() const {
  TRect r = dc_->state.clip;
  OffsetRect(r, -dc_->state.origin.X, -dc_->state.origin.Y);
  return r;
}

void TCanvas::SetClipRect(const TRect& rect) {
  TRect r = rect;
  OffsetRect(r, dc_->state.origin.X, dc_->state.origin.Y);
  // Bounded by the target, not by the clip in force, so this can widen the clip again;
  // IntersectClipRect can only shrink it.
  dc_->state.clip = IntersectRect(r, dc_->TargetBounds());
  dc_->StateChanged();
}

void TCanvas::IntersectClipRect(const TRect& rect) {
  TRect r = rect;
  OffsetRect(r, dc_->state.origin.X, dc_->state.origin.Y);
  dc_->state.clip = IntersectRect(r, dc_->state.clip);
  dc_->StateChanged();
}

void TCanvas::SaveState() {
  dc_->saved.push_back(dc_->state);
}

void TCanvas::RestoreState() {
  // A restore without a matching save is ignored and leaves the current state in force.
  if (dc_->saved.empty()) return;
  dc_->state = dc_->saved.back();
  dc_->saved.pop_back();
  dc_->StateChanged();
}

}  // namespace ui
