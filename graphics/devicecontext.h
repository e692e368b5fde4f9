#pragma once
// Internal: what a canvas draws with. The canvas's font, brush and pen, its target bitmap, the
// origin and clip, and the drawing itself: exact pixels for geometry, cairo for glyphs. Every
// drawing call first cuts what it draws to the clip, so its cost follows the visible pixels,
// and accepts any 32-bit coordinates without overflowing.

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/clipping.h"
#include "graphics/graphics.h"
#include "graphics/text/laidoutline.h"

namespace ui {

class FontFace;

struct DeviceContext {
  struct State {
    TPoint origin;
    TRect clip;  // target pixels
  };

  DeviceContext() = default;
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  void SetTarget(TBitmap* bitmap);
  TRect TargetBounds() const;
  // Origin or clip changed: cairo picks them up before the next drawing.
  void StateChanged() { applied_ = false; }

  // The face of the current font, matched on first use.
  const FontFace& Face();

  // Geometry in canvas coordinates, right and bottom exclusive.
  void Fill(const TRect& rect, TColor color);
  void Frame(const TRect& rect, TColor color);
  // From `from` up to, not including, `to`.
  void Line(TPoint from, TPoint to, const TPen& pen);
  void FillPolygon(std::span<const TPoint> points, TColor color);
  void InvertDottedFrame(const TRect& rect);
  TColor GetPixel(int x, int y);
  void PutPixel(int x, int y, TColor color);
  void CopyBitmap(int x, int y, const TBitmap& bitmap, const TRect& source, bool keyed, TColor key);

  // A run of glyphs (each in its own face, the run's or a fallback beside it) with the
  // top-left corner of the run's cell at (x, y), in the face's direction, in `color`;
  // underline and strike-out as the face says. `underlineFrom` and
  // `underlineTo` (offsets along the run) add a one-pixel line under that span at ascent + 1.
  // 64-bit places, as text laid out in a box may reach past 32 bits.
  void DrawRun(const FontFace& face, std::int64_t x, std::int64_t y,
               std::span<const PlacedGlyph> run, TColor color, std::int64_t underlineFrom = 0,
               std::int64_t underlineTo = 0);
  // The stretch along a run starting at (x, y) (its cell's top-left corner) that can show
  // inside the clip, with room around it for any glyph's ink.
  std::pair<std::int64_t, std::int64_t> VisibleAlong(const FontFace& face, std::int64_t x,
                                                     std::int64_t y) const;
  // Fills the cell of a run `width` pixels long, in the face's direction.
  void FillCell(const FontFace& face, std::int64_t x, std::int64_t y, std::int64_t width,
                TColor color);

  TFont font;
  TBrush brush;
  TPen pen;
  TBitmap* target = nullptr;
  State state;
  std::vector<State> saved;
  TPoint penPos;

 private:
  // The context with the clip in place (in target pixels: the origin is added here, not by
  // cairo), nullptr without a target.
  cairo_t* Cairo();
  void SetSource(cairo_t* cr, TColor color);
  // A canvas rectangle (left, top, right, bottom in 64 bits) in target pixels, cut to the
  // clip. After Cairo(), which brings the clip up to date with the target.
  TRect Visible(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;
  // Fill for a canvas rectangle given in 64 bits.
  void FillWide(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                TColor color);
  // A canvas point in target pixels.
  PointF ToTarget(double x, double y) const;
  // Fills an outline given in target pixels, cut to just outside the clip first.
  void FillOutline(cairo_t* cr, std::span<const PointF> outline, cairo_fill_rule_t rule);
  // A logical edge of the target where cairo puts it: on a whole pixel of the target's own.
  double Snap(std::int64_t edge) const;
  // Direct access to the target's pixels; Plot honours the clip (target pixels) and
  // Apply changes every pixel of the target's own that a target pixel covers.
  std::uint32_t* BeginPixels();
  void EndPixels();
  void Plot(std::uint32_t* pixels, std::int64_t x, std::int64_t y, std::uint32_t rgb);
  template <class Change>
  void Apply(std::uint32_t* pixels, std::int64_t x, std::int64_t y, Change change);

  cairo_t* cr_ = nullptr;
  std::uint64_t generation_ = 0;  // of the target surface cr_ was made for
  bool applied_ = false;
  double scale_ = 1.0;  // the target's
  int stride_ = 0;      // in pixels, while BeginPixels is in effect
};

std::uint32_t ToPixel(TColor color);

}  // namespace ui
