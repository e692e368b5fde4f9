/*
 * Turns drawing calls in canvas coordinates into pixels of the target bitmap. Fills, wide lines,
 * polygons and glyphs go through cairo, while thin lines, inverted frames, single pixels and keyed
 * copies write the surface's memory directly. Both ways start at Cairo(), which creates the
 * context when first needed, follows a resized bitmap and applies the origin and clip if applied_
 * is false. Direct writes sit between BeginPixels and EndPixels and must add the origin and test
 * the clip themselves, since cairo's matrix and clip don't act on raw memory. Without a target or
 * surface, nothing is drawn.
 */
#include "ui/devicecontext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/bitmapsurface.h"
#include "ui/fontface.h"
#include "ui/fonthandles.h"

namespace ui {

// Packs a colour as the surface stores it, red above green above blue with the top byte 0: red
// 0x12, green 0x34 and blue 0x56 give 0x00123456.
std::uint32_t ToPixel(TColor color) {
  TColor rgb = ColorToRGB(color);
  return static_cast<std::uint32_t>(GetRValue(rgb)) << 16 |
         static_cast<std::uint32_t>(GetGValue(rgb)) << 8 |
         static_cast<std::uint32_t>(GetBValue(rgb));
}

DeviceContext::~DeviceContext() {
  // Takes this context off the bitmap's list, which would otherwise keep a pointer to a destroyed
  // object.
  SetTarget(nullptr);
}

// Origin, clip and saved states start afresh with each target, so a caller sets them after this
// call. The new target must be stored before TargetBounds is asked for the clip.
void DeviceContext::SetTarget(TBitmap* bitmap) {
  if (target != nullptr) std::erase(target->attached_, this);
  if (cr_ != nullptr) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  target = bitmap;
  if (target != nullptr) target->attached_.push_back(this);
  generation_ = target != nullptr ? target->generation_ : 0;
  saved.clear();
  state = State{TPoint{}, TargetBounds()};
  applied_ = false;
}

TRect DeviceContext::TargetBounds() const {
  return target != nullptr ? TRect{0, 0, target->Width(), target->Height()} : TRect{};
}

const FontFace& DeviceContext::Face() {
  return FaceOf(*LookUpFont(font.Handle()));
}

cairo_t* DeviceContext::Cairo() {
  if (target == nullptr) return nullptr;
  // The bitmap's generation number is compared with the one noted here; a difference means the
  // context, clip and saved states belong to the old surface.
  if (target->generation_ != generation_) {
    // The bitmap got a new size: start again on its new surface, over the whole of it.
    if (cr_ != nullptr) cairo_destroy(cr_);
    cr_ = nullptr;
    generation_ = target->generation_;
    saved.clear();
    state = State{TPoint{}, TargetBounds()};
    applied_ = false;
  }
  if (!target->surface_) return nullptr;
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
    // cairo_clip can only narrow the clip in force, so the old one is reset first. The rectangle
    // is in target pixels and therefore goes in under the identity matrix; translating before it
    // would shift the clip by the origin.
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    const TRect& c = state.clip;
    cairo_rectangle(cr_, c.Left, c.Top, std::max(0, c.Width()), std::max(0, c.Height()));
    cairo_clip(cr_);
    cairo_translate(cr_, state.origin.X, state.origin.Y);
    // Without antialiasing, shapes cover whole pixels and leave no blended edges.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    applied_ = true;
  }
  return cr_;
}

void DeviceContext::SetSource(cairo_t* cr, TColor color) {
  TColor rgb = ColorToRGB(color);
  cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

std::uint32_t* DeviceContext::BeginPixels() {
  // Called for its effect as well as its result: it brings the state up to date with the bitmap's
  // present size before pixels are addressed.
  if (Cairo() == nullptr) return nullptr;
  cairo_surface_t* s = target->surface_->surface;
  // Drawing that cairo still holds back must reach memory before it is read or overwritten.
  cairo_surface_flush(s);
  // Cairo gives the stride in bytes; divided by 4 it counts 32-bit pixels.
  stride_ = cairo_image_surface_get_stride(s) / 4;
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
}

void DeviceContext::EndPixels() {
  // Tells cairo the memory was changed behind its back, so that it drops anything it had cached.
  // Each successful BeginPixels needs this call after its writes.
  cairo_surface_mark_dirty(target->surface_->surface);
}

void DeviceContext::Plot(std::uint32_t* pixels, int x, int y, std::uint32_t rgb) {
  x += state.origin.X;
  y += state.origin.Y;
  // This test is the only bound on the index below, so the clip must lie within the bitmap.
  if (!state.clip.Contains(TPoint{x, y})) return;
  pixels[static_cast<std::ptrdiff_t>(y) * stride_ + x] = rgb;
}

void DeviceContext::Fill(const TRect& rect, TColor color) {
  if (rect.IsEmpty() || color == clNone) return;
  cairo_t* cr = Cairo();
  if (cr == nullptr) return;
  SetSource(cr, color);
  // Right and Bottom are exclusive: a rectangle from 2 to 5 paints columns 2, 3 and 4.
  cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
  cairo_fill(cr);
}

void DeviceContext::Frame(const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  // The top and bottom strips take the corners and the side strips run between them. In a frame
  // one pixel high, both strips fall on the same row and the sides are empty.
  Fill(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  Fill(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  Fill(TRect{rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1}, color);
  Fill(TRect{rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1}, color);
}

void DeviceContext::Line(TPoint from, TPoint to, const TPen& linePen) {
  if (linePen.Style() == psClear || from == to) return;
  if (linePen.Width() > 1) {
    cairo_t* cr = Cairo();
    if (cr == nullptr) return;
    SetSource(cr, linePen.Color());
    cairo_set_line_width(cr, linePen.Width());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The half pixel puts the stroke's middle on pixel centres: a horizontal line of width 3 at y
    // 10 runs from 9 to 12 and fills rows 9, 10 and 11.
    cairo_move_to(cr, from.X + 0.5, from.Y + 0.5);
    cairo_line_to(cr, to.X + 0.5, to.Y + 0.5);
    cairo_stroke(cr);
    return;
  }
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  std::uint32_t rgb = ToPixel(linePen.Color());
  bool dotted = linePen.Style() == psDot;
  // Bresenham, leaving out the end point.
  int dx = std::abs(to.X - from.X);
  int dy = -std::abs(to.Y - from.Y);
  int sx = from.X < to.X ? 1 : -1;
  int sy = from.Y < to.Y ? 1 : -1;
  // From (0, 0) to (4, 2), dx is 4, dy is -2 and error starts at 2. The loop plots (0, 0), (1, 1),
  // (2, 1) and (3, 2), then stops on (4, 2) without plotting it. A dotted pen plots the even
  // steps, here (0, 0) and (2, 1).
  int error = dx + dy;
  int x = from.X;
  int y = from.Y;
  for (int step = 0; x != to.X || y != to.Y; ++step) {
    if (!dotted || step % 2 == 0) Plot(pixels, x, y, rgb);
    int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
  EndPixels();
}

void DeviceContext::FillPolygon(std::span<const TPoint> points, TColor color) {
  if (points.size() < 3 || color == clNone) return;
  cairo_t* cr = Cairo();
  if (cr == nullptr) return;
  SetSource(cr, color);
  cairo_move_to(cr, points[0].X, points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i)
    cairo_line_to(cr, points[i].X, points[i].Y);
  cairo_close_path(cr);
  // Where the outline crosses itself, areas enclosed twice stay unfilled. The rule remains set on
  // the context, but rectangles and parallelograms fill alike under either rule.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
}

void DeviceContext::InvertDottedFrame(const TRect& rect) {
  if (rect.IsEmpty()) return;
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  auto invert = [&](int x, int y) {
    int tx = x + state.origin.X;
    int ty = y + state.origin.Y;
    if (!state.clip.Contains(TPoint{tx, ty})) return;
    std::uint32_t& p = pixels[static_cast<std::ptrdiff_t>(ty) * stride_ + tx];
    // Flips the three colour bytes, so the same call made again restores the picture. A pixel
    // inverted twice within one call would vanish from the frame, hence the checks for rectangles
    // one pixel wide or high.
    p ^= 0x00FFFFFFu;
  };
  // Every other pixel along the edge, counted from the top-left corner, each pixel once.
  for (int x = rect.Left; x < rect.Right; x += 2)
    invert(x, rect.Top);
  for (int y = rect.Top + 1; y < rect.Bottom; ++y) {
    if ((y - rect.Top) % 2 == 0) {
      invert(rect.Left, y);
      if (rect.Right - 1 != rect.Left) invert(rect.Right - 1, y);
    }
  }
  if (rect.Bottom - 1 != rect.Top) {
    // The side loop has already dealt with both bottom corners, so this one leaves them out. For
    // (0, 0, 5, 4) it inverts x 1 and 3 on row 3.
    for (int x = rect.Left + 1; x < rect.Right - 1; ++x)
      if ((x - rect.Left + rect.Bottom - 1 - rect.Top) % 2 == 0) invert(x, rect.Bottom - 1);
  }
  EndPixels();
}

TColor DeviceContext::GetPixel(int x, int y) {
  // Brings the clip up to date with the bitmap before it is tested. The result is -1 when there is
  // no surface or the point lies outside the clip.
  if (Cairo() == nullptr) return -1;
  int tx = x + state.origin.X;
  int ty = y + state.origin.Y;
  if (!state.clip.Contains(TPoint{tx, ty})) return -1;
  return target->Pixel(tx, ty);
}

void DeviceContext::PutPixel(int x, int y, TColor color) {
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  Plot(pixels, x, y, ToPixel(color));
  EndPixels();
}

void DeviceContext::CopyBitmap(int x, int y, const TBitmap& bitmap, const TRect& source, bool keyed,
                               TColor key) {
  TRect src = IntersectRect(source, TRect{0, 0, bitmap.Width(), bitmap.Height()});
  if (src.IsEmpty() || !bitmap.surface_ || &bitmap == target) return;
  // What was cut off the source's left or top moves the destination by as much: a source starting
  // at -3 is cut to 0 and x grows by 3, so the remaining pixels land where they would have.
  x += src.Left - source.Left;
  y += src.Top - source.Top;
  if (!keyed) {
    cairo_t* cr = Cairo();
    if (cr == nullptr) return;
    cairo_surface_flush(bitmap.surface_->surface);
    // Places the whole bitmap so that its pixel src.Left falls on x: with src.Left 10 and x 50,
    // the bitmap's corner goes to 40. The rectangle then lets through the wanted part alone.
    cairo_set_source_surface(cr, bitmap.surface_->surface, x - src.Left, y - src.Top);
    cairo_rectangle(cr, x, y, src.Width(), src.Height());
    cairo_fill(cr);
    return;
  }
  std::uint32_t* pixels = BeginPixels();
  if (pixels == nullptr) return;
  cairo_surface_t* s = bitmap.surface_->surface;
  cairo_surface_flush(s);
  const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
  int fromStride = cairo_image_surface_get_stride(s) / 4;
  std::uint32_t transparent = ToPixel(key);
  for (int row = src.Top; row < src.Bottom; ++row) {
    for (int col = src.Left; col < src.Right; ++col) {
      // The top byte is masked off because the key made by ToPixel has 0 there; otherwise equal
      // colours could fail to match.
      std::uint32_t p = from[static_cast<std::ptrdiff_t>(row) * fromStride + col] & 0x00FFFFFFu;
      if (p != transparent) Plot(pixels, x + col - src.Left, y + row - src.Top, p);
    }
  }
  EndPixels();
}

void DeviceContext::FillCell(const FontFace& face, int x, int y, int width, TColor color) {
  int height = face.Metrics().tmHeight;
  if (!face.Rotated()) {
    Fill(TRect{x, y, x + width, y + height}, color);
    return;
  }
  cairo_t* cr = Cairo();
  if (cr == nullptr) return;
  SetSource(cr, color);
  // The cell's width is laid along the baseline and its height across it, giving two edge vectors.
  // Their sums with (x, y) are the four corners of the turned cell.
  double ax = face.AlongX() * width, ay = face.AlongY() * width;
  double dx = face.DownX() * height, dy = face.DownY() * height;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + ax, y + ay);
  cairo_line_to(cr, x + ax + dx, y + ay + dy);
  cairo_line_to(cr, x + dx, y + dy);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void DeviceContext::DrawRun(const FontFace& face, int x, int y, std::span<const PlacedChar> run,
                            TColor color, int underlineFrom, int underlineTo) {
  cairo_t* cr = Cairo();
  if (cr == nullptr || run.empty()) return;
  const TEXTMETRICA& m = face.Metrics();
  // (x, y) is the cell's top corner, while cairo places glyphs on the baseline, which lies
  // tmAscent away in the face's down direction.
  double baseX = x + face.DownX() * m.tmAscent;
  double baseY = y + face.DownY() * m.tmAscent;

  // Runs of up to 64 characters use the stack; longer ones use the vector, which has to live until
  // the glyphs are shown.
  cairo_glyph_t local[64];
  std::vector<cairo_glyph_t> heap;
  cairo_glyph_t* glyphs = local;
  if (run.size() > std::size(local)) {
    heap.resize(run.size());
    glyphs = heap.data();
  }
  int width = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const FontFace::Glyph& g = face.GlyphOf(run[i].ch);
    glyphs[i].index = g.index;
    glyphs[i].x = baseX + face.AlongX() * run[i].offset;
    glyphs[i].y = baseY + face.AlongY() * run[i].offset;
    // The furthest end of any character: offsets 0 and 8 with advances 8 and 6 give 14. The
    // full-length lines below use it.
    width = std::max(width, run[i].offset + g.advance);
  }
  SetSource(cr, color);
  cairo_set_scaled_font(cr, face.ScaledFont());
  cairo_show_glyphs(cr, glyphs, static_cast<int>(run.size()));

  // Lines along the baseline: (from, to) along it, `offset` below it, `thickness` across.
  auto line = [&](int from, int to, int offset, int thickness) {
    if (to <= from) return;
    if (!face.Rotated()) {
      // With y 10, an ascent of 12 and an offset of 1, the line starts on row 23.
      int top = y + m.tmAscent + offset;
      Fill(TRect{x + from, top, x + to, top + thickness}, color);
      return;
    }
    // A turned line is drawn as a four-sided path in the source colour set before the glyphs.
    double ox = baseX + face.DownX() * offset, oy = baseY + face.DownY() * offset;
    cairo_move_to(cr, ox + face.AlongX() * from, oy + face.AlongY() * from);
    cairo_line_to(cr, ox + face.AlongX() * to, oy + face.AlongY() * to);
    cairo_line_to(cr, ox + face.AlongX() * to + face.DownX() * thickness,
                  oy + face.AlongY() * to + face.DownY() * thickness);
    cairo_line_to(cr, ox + face.AlongX() * from + face.DownX() * thickness,
                  oy + face.AlongY() * from + face.DownY() * thickness);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  if (face.Underline()) line(0, width, face.UnderlineOffset(), face.UnderlineThickness());
  if (face.StrikeOut()) line(0, width, face.StrikeOutOffset(), face.StrikeOutThickness());
  // A separate underline for part of the run, one pixel thick and one below the baseline, drawn
  // whether or not the font is underlined. Equal bounds draw none.
  if (underlineTo > underlineFrom) line(underlineFrom, underlineTo, 1, 1);
}

}  // namespace ui
