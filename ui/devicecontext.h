#pragma once
// Internal: what a canvas draws with. The canvas's font, brush and pen, its target bitmap, the
// origin and clip, and the drawing itself: exact pixels for geometry, cairo for glyphs.

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ui/graphics.h"

namespace ui {

class FontFace;

// A character placed along the baseline, offset in pixels from the run's start.
struct PlacedChar {
  char32_t ch;
  int offset;
};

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

  // A run of characters with the top-left corner of its cell at (x, y), in the face's
  // direction, in `color`; underline and strike-out as the face says. `underlineFrom` and
  // `underlineTo` (offsets along the run) add a one-pixel line under that span at ascent + 1.
  void DrawRun(const FontFace& face, int x, int y, std::span<const PlacedChar> run, TColor color,
               int underlineFrom = 0, int underlineTo = 0);
  // Fills the cell of a run `width` pixels long, in the face's direction.
  void FillCell(const FontFace& face, int x, int y, int width, TColor color);

  TFont font;
  TBrush brush;
  TPen pen;
  TBitmap* target = nullptr;
  State state;
  std::vector<State> saved;
  TPoint penPos;

 private:
  // The context with origin and clip in place, nullptr without a target.
  cairo_t* Cairo();
  void SetSource(cairo_t* cr, TColor color);
  // Direct access to the target's pixels; Plot honours the clip.
  std::uint32_t* BeginPixels();
  void EndPixels();
  void Plot(std::uint32_t* pixels, int x, int y, std::uint32_t rgb);

  cairo_t* cr_ = nullptr;
  std::uint64_t generation_ = 0;  // of the target surface cr_ was made for
  bool applied_ = false;
  int stride_ = 0;  // in pixels, while BeginPixels is in effect
};

std::uint32_t ToPixel(TColor color);

}  // namespace ui
