/*
 * Draws geometry and bitmaps on a TBitmap's cairo image surface, through cairo fills or by writing
 * its 32-bit pixels directly. Cairo() brings context, clip and scale up to date with the target
 * and may reset state, so drawing code calls it, or BeginPixels which calls it, before reading
 * state. Coordinates then move by state.origin and are cut to state.clip. Direct writes sit
 * between BeginPixels and EndPixels, which keep cairo's view of the memory in step. At a scale
 * other than 1, one logical pixel covers a block of the surface's own: Snap handles this for cairo
 * fills, Apply for direct writes.
 */
#include "graphics/devicecontext.h"

#include <algorithm>
#include <cmath>

#include "graphics/bitmapsurface.h"
#include "graphics/devicepixels.h"

namespace ui {

// TColor holds red in its low byte, the surface's pixels hold blue there, so the two change
// places: clRed, 0x0000FF, becomes 0xFF0000. The top byte stays zero.
std::uint32_t ToPixel(TColor color) {
  TColor rgb = ColorToRGB(color);
  return static_cast<std::uint32_t>(GetRValue(rgb)) << 16 |
         static_cast<std::uint32_t>(GetGValue(rgb)) << 8 |
         static_cast<std::uint32_t>(GetBValue(rgb));
}

DeviceContext::~DeviceContext() {
  SetTarget(nullptr);
}

// Nothing set for one bitmap carries over to the next: the cairo context, origin, clip and saved
// states all start afresh, while font, brush and pen stay. Passing nullptr only detaches and
// leaves an empty clip. The bitmap lists the contexts attached to it, so this one leaves the old
// list before target changes; selecting the same bitmap again still leaves a single entry.
void DeviceContext::SetTarget(TBitmap* bitmap) {
  if (target != nullptr) std::erase(target->attached_, this);
  if (cr_ != nullptr) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  target = bitmap;
  if (target != nullptr) target->attached_.push_back(this);
  generation_ = target != nullptr ? target->generation_ : 0;
  scale_ = target != nullptr ? target->scale_ : 1.0;
  saved.clear();
  state = State{TPoint{}, TargetBounds()};
  applied_ = false;
}

TRect DeviceContext::TargetBounds() const {
  return target != nullptr ? target->BoundsRect() : TRect{};
}

cairo_t* DeviceContext::Cairo() {
  if (target == nullptr) return nullptr;
  if (target->generation_ != generation_) {
    // The bitmap got a new size: start again on its new surface, over the whole of it.
    if (cr_ != nullptr) cairo_destroy(cr_);
    cr_ = nullptr;
    generation_ = target->generation_;
    scale_ = target->scale_;
    // Origin, clip and saved states belonged to the old surface and are dropped together. A caller
    // that read state before this call would go on with stale values.
    saved.clear();
    state = State{TPoint{}, TargetBounds()};
    applied_ = false;
  }
  // Leaves before surface_ is used below when the bitmap has no pixels to draw on.
  if (target->Pixels() == nullptr) return nullptr;
  if (cr_ != nullptr && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    // A failed operation leaves a cairo context unusable for good: start a fresh one.
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  if (cr_ == nullptr) {
    cr_ = cairo_create(target->surface_->surface);
    applied_ = false;
  }
  if (!applied_) {
    // cairo_clip can only narrow the clip already in place, so without this reset a clip that
    // grows or moves would stay cut by the earlier one.
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    const TRect& c = state.clip;
    // An empty clip gets an explicit zero size: if its right lay before its left, the negative
    // width would still enclose an area and let drawing through.
    if (c.IsEmpty()) {
      cairo_rectangle(cr_, c.Left, c.Top, 0, 0);
    } else {
      cairo_rectangle(cr_, Snap(c.Left), Snap(c.Top), Snap(c.Right) - Snap(c.Left),
                      Snap(c.Bottom) - Snap(c.Top));
    }
    cairo_clip(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    applied_ = true;
  }
  return cr_;
}

void DeviceContext::SetSource(cairo_t* cr, TColor color) {
  TColor rgb = ColorToRGB(color);
  cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

// Adds the origin in 64 bits before cutting, so rectangles near the 32-bit limits do not wrap.
// With origin 10 and a clip of 0 to 100, canvas columns -20 to 30 become -10 to 40 and are cut to
// 0 to 40.
TRect DeviceContext::Visible(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom) const {
  const TRect& c = state.clip;
  left = std::max<std::int64_t>(left + state.origin.X, c.Left);
  top = std::max<std::int64_t>(top + state.origin.Y, c.Top);
  right = std::min<std::int64_t>(right + state.origin.X, c.Right);
  bottom = std::min<std::int64_t>(bottom + state.origin.Y, c.Bottom);
  if (right <= left || bottom <= top) return TRect{};
  // Inside the clip, so inside the target: 32 bits hold it.
  return TRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
               static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

void DeviceContext::FillWide(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom, TColor color) {
  if (color == clNone) return;
  cairo_t* cr = Cairo();
  if (cr == nullptr) return;
  // Comes after Cairo(), which may just have replaced the origin and clip this reads.
  TRect visible = Visible(left, top, right, bottom);
  if (visible.IsEmpty()) return;
  SetSource(cr, color);
  cairo_rectangle(cr, Snap(visible.Left), Snap(visible.Top),
                  Snap(visible.Right) - Snap(visible.Left),
                  Snap(visible.Bottom) - Snap(visible.Top));
  cairo_fill(cr);
}

// Finds the edge on the target's own pixel grid and divides by the scale to get back to logical
// units, which the cairo calls here take. At scale 1.5, an edge on device pixel 5 comes back as
// 3.33.
double DeviceContext::Snap(std::int64_t edge) const {
  if (scale_ == 1.0) return static_cast<double>(edge);
  // Half a pixel from the pixel centres either side: cairo's sampling without anti-aliasing
  // cannot round it the wrong way.
  return static_cast<double>(DeviceEdge(edge, scale_)) / scale_;
}

PointF DeviceContext::ToTarget(double x, double y) const {
  return PointF{x + state.origin.X, y + state.origin.Y};
}

void DeviceContext::FillOutline(cairo_t* cr, std::span<const PointF> outline,
                                cairo_fill_rule_t rule) {
  // A pixel beyond the clip on every side: the cut's own edges stay out of sight.
  const TRect& c = state.clip;
  std::vector<PointF> cut =
      ClipPolygon(outline, RectF{c.Left - 1.0, c.Top - 1.0, c.Right + 1.0, c.Bottom + 1.0});
  // An outline wholly outside the window is cut down to nothing and ends here too.
  if (cut.size() < 3) return;
  cairo_new_path(cr);
  cairo_move_to(cr, cut[0].x, cut[0].y);
  for (std::size_t i = 1; i < cut.size(); ++i)
    cairo_line_to(cr, cut[i].x, cut[i].y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, rule);
  cairo_fill(cr);
}

// The flush makes cairo finish its pending drawing before the memory is touched directly. cairo
// gives the stride in bytes; it is kept in 32-bit pixels, so 400 becomes 100. After a null result
// there is nothing to end, and EndPixels must not be called, since it uses the target unchecked.
std::uint32_t* DeviceContext::BeginPixels() {
  if (Cairo() == nullptr) return nullptr;
  cairo_surface_t* s = target->surface_->surface;
  cairo_surface_flush(s);
  stride_ = cairo_image_surface_get_stride(s) / 4;
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
}

void DeviceContext::EndPixels() {
  cairo_surface_mark_dirty(target->surface_->surface);
}

// Takes target pixels, with the origin already added. Apply has no bounds test of its own, so the
// clip is checked first.
void DeviceContext::Plot(std::uint32_t* pixels, std::int64_t x, std::int64_t y, std::uint32_t rgb) {
  const TRect& c = state.clip;
  if (x < c.Left || x >= c.Right || y < c.Top || y >= c.Bottom) return;
  Apply(pixels, x, y, [rgb](std::uint32_t& p) { p = rgb; });
}

template <class Change>
void DeviceContext::Apply(std::uint32_t* pixels, std::int64_t x, std::int64_t y, Change change) {
  if (scale_ == 1.0) {
    // The first pixel in memory is (left_, top_), not (0, 0). With left_ 5, top_ 10 and a stride
    // of 100, pixel (7, 12) is at index 2 * 100 + 2 = 202.
    change(pixels[(y - target->top_) * stride_ + x - target->left_]);
    return;
  }
  // The block ends where the next pixel's begins, so neighbours neither overlap nor leave a gap,
  // even when a fractional scale makes blocks uneven. Inverting depends on this, as a device pixel
  // changed twice would be back where it was.
  const std::int64_t right = target->DeviceColumn(x + 1);
  const std::int64_t bottom = target->DeviceRow(y + 1);
  for (std::int64_t row = target->DeviceRow(y); row < bottom; ++row)
    for (std::int64_t column = target->DeviceColumn(x); column < right; ++column)
      change(pixels[row * stride_ + column]);
}

void DeviceContext::Fill(const TRect& rect, TColor color) {
  FillWide(rect.Left, rect.Top, rect.Right, rect.Bottom, color);
}

void DeviceContext::Frame(const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  // Not empty, so the edges one pixel in do not overflow.
  Fill(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  Fill(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  // The sides leave out the corner rows, which the top and bottom edges cover. In a frame five
  // rows high they fill rows 1 to 3; in one of one or two rows they are empty and Visible drops
  // them.
  Fill(TRect{rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1}, color);
  Fill(TRect{rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1}, color);
}

void DeviceContext::Line(TPoint from, TPoint to, const TPen& linePen) {
  // Equal ends draw nothing, which also keeps the length that the wide stroke divides by from
  // being zero.
  if (linePen.Style() == psClear || from == to) return;
  if (linePen.Width() > 1) {
    // The stroke with butt ends as the outline it is, cut and filled.
    cairo_t* cr = Cairo();
    if (cr == nullptr) return;
    PointF a = ToTarget(from.X + 0.5, from.Y + 0.5);
    PointF b = ToTarget(to.X + 0.5, to.Y + 0.5);
    double dx = b.x - a.x, dy = b.y - a.y;
    double half = linePen.Width() / 2.0 / std::hypot(dx, dy);
    double nx = -dy * half, ny = dx * half;
    const PointF outline[] = {
        {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    SetSource(cr, linePen.Color());
    FillOutline(cr, outline, CAIRO_FILL_RULE_WINDING);
    return;
  }
  bool dotted = linePen.Style() == psDot;
  if (scale_ != 1.0 && !dotted && (from.X == to.X || from.Y == to.Y)) {
    // Enlarged, a straight solid line is one rectangle of blocks: one fill instead of a
    // block per pixel. Up to, not including, `to`, from either side.
    const std::int64_t left = from.X <= to.X ? from.X : std::int64_t{to.X} + 1;
    const std::int64_t top = from.Y <= to.Y ? from.Y : std::int64_t{to.Y} + 1;
    // From X 2 to 6 this fills columns 2 to 5, and from 6 to 2 columns 3 to 6, so the end point is
    // left out both ways. Where X does not change, the result is the one column X.
    const std::int64_t right = from.X < to.X ? to.X : std::int64_t{from.X} + 1;
    const std::int64_t bottom = from.Y < to.Y ? to.Y : std::int64_t{from.Y} + 1;
    FillWide(left, top, right, bottom, linePen.Color());
    return;
  }
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  std::uint32_t rgb = ToPixel(linePen.Color());
  const std::int64_t ox = state.origin.X, oy = state.origin.Y;
  WalkLine(from.X + ox, from.Y + oy, to.X + ox, to.Y + oy, state.clip,
           [&](std::int64_t x, std::int64_t y, std::int64_t step) {
             // Steps count from the line's own start, even when the clip hides it, so the dots
             // stay in place however the clip cuts the line.
             if (!dotted || step % 2 == 0) Plot(pixels, x, y, rgb);
           });
  EndPixels();
}

void DeviceContext::FillPolygon(std::span<const TPoint> points, TColor color) {
  if (points.size() < 3 || color == clNone) return;
  cairo_t* cr = Cairo();
  if (cr == nullptr) return;
  std::vector<PointF> outline;
  outline.reserve(points.size());
  for (TPoint p : points)
    outline.push_back(ToTarget(p.X, p.Y));
  SetSource(cr, color);
  // With the even-odd rule, areas the outline winds around twice stay unpainted, such as the
  // middle of a five-pointed star drawn in one stroke.
  FillOutline(cr, outline, CAIRO_FILL_RULE_EVEN_ODD);
}

// Inverting is its own undo: a second call with the same rectangle, origin and clip restores the
// pixels. That holds because one call visits no pixel twice, which the edge ranges below take care
// of.
void DeviceContext::InvertDottedFrame(const TRect& rect) {
  if (rect.IsEmpty()) return;
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  // In target pixels, 64 bits wide; only the stretch of each edge inside the clip is walked.
  const std::int64_t left = std::int64_t{rect.Left} + state.origin.X;
  const std::int64_t top = std::int64_t{rect.Top} + state.origin.Y;
  const std::int64_t right = std::int64_t{rect.Right} + state.origin.X;
  const std::int64_t bottom = std::int64_t{rect.Bottom} + state.origin.Y;
  const TRect& c = state.clip;
  auto invert = [&](std::int64_t x, std::int64_t y) {
    if (x < c.Left || x >= c.Right || y < c.Top || y >= c.Bottom) return;
    Apply(pixels, x, y, [](std::uint32_t& p) { p ^= 0x00FFFFFFu; });
  };
  // Every other one of from..to (exclusive), counted from `phase`, that lies in lo..hi.
  auto everyOther = [](std::int64_t from, std::int64_t to, std::int64_t phase, std::int64_t lo,
                       std::int64_t hi, auto visit) {
    std::int64_t first = std::max(from, lo);
    // Moves to the next pixel in step with the phase. With phase 10 and a clip starting at 13, the
    // first is 14, so the dots stay fixed to the frame and not to the clip.
    if (((first - phase) & 1) != 0) ++first;
    for (std::int64_t v = first; v < std::min(to, hi); v += 2)
      visit(v);
  };
  // Every other pixel along the edge, counted from the top-left corner, each pixel once.
  everyOther(left, right, left, c.Left, c.Right, [&](std::int64_t x) { invert(x, top); });
  // The sides start below the top row and run through the bottom one, so the lower corners belong
  // to them and the bottom edge skips both.
  everyOther(top + 1, bottom, top, c.Top, c.Bottom, [&](std::int64_t y) {
    invert(left, y);
    // In a frame one pixel wide both sides are the same column, and a second inversion would
    // cancel the first.
    if (right - 1 != left) invert(right - 1, y);
  });
  if (bottom - 1 != top) {
    // The phase carries on the left side's alternation around the corner. With left 10 and the
    // bottom row 3 below the top, the phase is 7: the corner at 10 is not inverted and the bottom
    // edge starts at 11.
    everyOther(left + 1, right - 1, left - (bottom - 1 - top), c.Left, c.Right,
               [&](std::int64_t x) { invert(x, bottom - 1); });
  }
  EndPixels();
}

// Gives -1 where there is nothing to read: no pixels, or a point outside the clip, which limits
// reading as it does drawing.
TColor DeviceContext::GetPixel(int x, int y) {
  if (Cairo() == nullptr) return -1;
  std::int64_t tx = std::int64_t{x} + state.origin.X;
  std::int64_t ty = std::int64_t{y} + state.origin.Y;
  const TRect& c = state.clip;
  if (tx < c.Left || tx >= c.Right || ty < c.Top || ty >= c.Bottom) return -1;
  return target->Pixel(static_cast<int>(tx), static_cast<int>(ty));
}

void DeviceContext::PutPixel(int x, int y, TColor color) {
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  Plot(pixels, std::int64_t{x} + state.origin.X, std::int64_t{y} + state.origin.Y, ToPixel(color));
  EndPixels();
}

void DeviceContext::CopyBitmap(int x, int y, const TBitmap& bitmap, const TRect& source, bool keyed,
                               TColor key) {
  // Where source reaches past the bitmap, the destination shifts by as much as is cut off. For a
  // bitmap starting at 0, x = 50 and source.Left = -3 put column 0 at 53.
  TRect src = IntersectRect(source, bitmap.BoundsRect());
  // Copying a bitmap onto itself does nothing. Cairo() is called here, before Visible below reads
  // the clip.
  if (src.IsEmpty() || bitmap.Pixels() == nullptr || &bitmap == target || Cairo() == nullptr)
    return;
  // Where src lands, in canvas pixels, then the part of it in sight.
  std::int64_t destX = std::int64_t{x} + src.Left - source.Left;
  std::int64_t destY = std::int64_t{y} + src.Top - source.Top;
  TRect visible = Visible(destX, destY, destX + src.Width(), destY + src.Height());
  if (visible.IsEmpty()) return;
  // The bitmap pixel at the visible rectangle's corner.
  const std::int64_t fromX = src.Left + (visible.Left - (destX + state.origin.X));
  // Skips the rows the clip hides, as the line above does for columns: with destY 10, origin 5 and
  // a clip starting at 20, copying begins 5 rows into src.
  const std::int64_t fromY = src.Top + (visible.Top - (destY + state.origin.Y));
  if (!keyed && scale_ == bitmap.scale_) {
    cairo_t* cr = Cairo();
    cairo_surface_flush(bitmap.surface_->surface);
    // Whole pixels of one onto whole pixels of the other: copied, never resampled.
    cairo_set_source_surface(
        cr, bitmap.surface_->surface,
        Snap(visible.Left) - static_cast<double>(DeviceEdge(fromX, scale_)) / scale_,
        Snap(visible.Top) - static_cast<double>(DeviceEdge(fromY, scale_)) / scale_);
    cairo_rectangle(cr, Snap(visible.Left), Snap(visible.Top),
                    Snap(visible.Right) - Snap(visible.Left),
                    Snap(visible.Bottom) - Snap(visible.Top));
    cairo_fill(cr);
    return;
  }
  // Pixel by pixel, each a block at the target's scale: a glyph enlarged keeps its hard
  // edges, on the same whole pixels as everything else drawn there.
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  cairo_surface_t* s = bitmap.surface_->surface;
  cairo_surface_flush(s);
  const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
  const std::int64_t fromStride = cairo_image_surface_get_stride(s) / 4;
  // The key goes through the same conversion as drawn colours, so a system colour works as a key.
  // The source pixels lose their top byte below, since the key's is zero and the two would
  // otherwise not match.
  std::uint32_t transparent = ToPixel(key);
  for (std::int64_t row = 0; row < visible.Height(); ++row) {
    // Rows and columns are looked up at the bitmap's own scale, reading the first device pixel of
    // each block; Plot then spreads that value over a block at the target's scale.
    const std::int64_t fromRow = bitmap.DeviceRow(fromY + row);
    for (std::int64_t col = 0; col < visible.Width(); ++col) {
      std::uint32_t p = from[fromRow * fromStride + bitmap.DeviceColumn(fromX + col)] & 0x00FFFFFFu;
      if (!keyed || p != transparent) Plot(pixels, visible.Left + col, visible.Top + row, p);
    }
  }
  EndPixels();
}

}  // namespace ui
