#pragma once
// The class library's drawing objects: brushes, pens and the canvas that draws with them on a
// bitmap, in a font (graphics/font.h), with colours (graphics/color.h).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "core/classes.h"
#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/font.h"
#include "graphics/gdi.h"

namespace ui {

enum class TBrushStyle : std::uint8_t { bsSolid, bsClear };
using enum TBrushStyle;

// What fills: a solid colour, or nothing (text then has a transparent background).
class TBrush : public core::TPersistent {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);

  void Assign(const core::TPersistent& source) override;
  std::string_view ClassName() const override { return "TBrush"; }

  std::function<void()> OnChange;

 private:
  void Changed();
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

enum class TPenStyle : std::uint8_t { psSolid, psDot, psClear };
using enum TPenStyle;

// What outlines and lines are drawn with: solid black, one pixel wide, by default.
class TPen : public core::TPersistent {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Width() const { return width_; }
  // Widths below 1 count as 1.
  void SetWidth(int width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);

  void Assign(const core::TPersistent& source) override;
  std::string_view ClassName() const override { return "TPen"; }

  std::function<void()> OnChange;

 private:
  void Changed();
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

// Draws on a bitmap in canvas coordinates: a target pixel is the canvas point plus Origin,
// and nothing lands outside ClipRect. Geometry is exact at whole pixels, right and bottom
// edges exclusive, without anti-aliasing. A canvas without a target draws nothing but still
// measures text.
class TCanvas {
 public:
  TCanvas();
  explicit TCanvas(TBitmap& target);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The bitmap drawn on (nullptr: none). Setting one resets origin and clip.
  TBitmap* Target() const;
  void SetTarget(TBitmap* target);

  TFont& Font();
  const TFont& Font() const;
  void SetFont(const TFont& font) { Font().Assign(font); }
  TBrush& Brush();
  const TBrush& Brush() const;
  TPen& Pen();
  const TPen& Pen() const;

  // The device context for DrawTextA, with this canvas's font, text colour and brush.
  HDC Handle();

  // Fills with the brush (nothing for a clear brush), no outline.
  void FillRect(const TRect& rect);
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& rect);
  // Filled with the brush, outlined with the pen inside (x1, y1) - (x2, y2).
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  // Filled with the brush and outlined with the pen through every point.
  void Polygon(std::span<const TPoint> points);
  void Polygon(std::initializer_list<TPoint> points) {
    Polygon(std::span(points.begin(), points.size()));
  }
  void Polyline(std::span<const TPoint> points);
  void MoveTo(int x, int y);
  // A pen line from the pen position up to, not including, (x, y), which becomes the position.
  void LineTo(int x, int y);
  TPoint PenPos() const;
  // A dotted rectangle outline, as the focused control shows it.
  void DrawFocusRect(const TRect& rect);

  // The text with the top-left corner of its cell at (x, y), in the font's own direction; on a
  // solid brush the cell is filled first.
  void TextOut(int x, int y, std::string_view text);
  // TextOut clipped to rect (filled with a solid brush first).
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  // Along and across the baseline, whatever the font's escapement.
  TSize TextExtent(std::string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }

  void Draw(int x, int y, const TBitmap& bitmap);
  // Copies source (a part of bitmap) to dest, leaving out the pixels of the transparent colour.
  void BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source,
                 TColor transparentColor);

  // The colour at a canvas point, -1 outside the target or the clip.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  TPoint Origin() const;
  void SetOrigin(TPoint origin);
  // The clip in canvas coordinates.
  TRect ClipRect() const;
  // Replaces the clip by rect (canvas coordinates), within the target.
  void SetClipRect(const TRect& rect);
  // Narrows the clip to its common part with rect.
  void IntersectClipRect(const TRect& rect);
  // Saves origin and clip; RestoreState puts the last saved ones back.
  void SaveState();
  void RestoreState();

 private:
  std::unique_ptr<DeviceContext> dc_;
};

// Saves a canvas's origin and clip for a scope, as a control painting on its parent needs.
class TCanvasState {
 public:
  explicit TCanvasState(TCanvas& canvas) : canvas_(canvas) { canvas_.SaveState(); }
  ~TCanvasState() { canvas_.RestoreState(); }
  TCanvasState(const TCanvasState&) = delete;
  TCanvasState& operator=(const TCanvasState&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace ui
