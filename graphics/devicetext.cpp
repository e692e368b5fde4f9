// The device context's text: the current font's face, runs of glyphs in the face's direction,
// the lines under and through them, and the cells behind them. Geometry, pixels and copies
// are in devicecontext.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "graphics/devicecontext.h"
#include "graphics/text/fontface.h"
#include "graphics/text/fonthandles.h"

namespace ui {

namespace {

// How far from its place on the baseline a glyph's ink may reach, with room to spare.
double InkReach(const TEXTMETRICA& m) {
  // The sum is taken in 64 bits so that no pair of 32-bit metrics can overflow it. A cell height
  // of 13 and a widest character of 20 give a reach of 66.
  return 2.0 * (std::int64_t{m.tmHeight} + m.tmMaxCharWidth);
}

}  // namespace

// Asking the font for its handle makes one if the last was dropped, so the face follows the font's
// present description.
const FontFace& DeviceContext::Face() {
  return FaceOf(*LookUpFont(font.Handle()));
}

// Gives the stretch of the baseline, measured from the text's start, where a glyph may still show;
// DrawTextA passes it to the layout to leave out the rest of a long line. (x, y) is the top of the
// line's cell, so both base coordinates first go down by the ascent. For level text starting at
// 10, a clip from 0 to 100 and a reach of 66, the result is -76 to 156.
std::pair<std::int64_t, std::int64_t> DeviceContext::VisibleAlong(const FontFace& face,
                                                                  std::int64_t x,
                                                                  std::int64_t y) const {
  const TEXTMETRICA& m = face.Metrics();
  const double reach = InkReach(m);
  const TRect& c = state.clip;
  const double baseX = static_cast<double>(x + state.origin.X) + face.DownX() * m.tmAscent;
  const double baseY = static_cast<double>(y + state.origin.Y) + face.DownY() * m.tmAscent;
  // The clip's corners carried onto the baseline.
  double lowest = 0, highest = 0;
  // Zero need not lie between the corners' distances, so the first corner sets both ends instead
  // of being compared with the initial 0.
  bool first = true;
  for (double px : {static_cast<double>(c.Left), static_cast<double>(c.Right)}) {
    for (double py : {static_cast<double>(c.Top), static_cast<double>(c.Bottom)}) {
      // The dot product with the text's direction is the distance along the baseline. It is linear
      // in px and py, so its extremes over the clip are at corners and four points are enough at
      // any angle.
      const double along = (px - baseX) * face.AlongX() + (py - baseY) * face.AlongY();
      lowest = first ? along : std::min(lowest, along);
      highest = first ? along : std::max(highest, along);
      first = false;
    }
  }
  constexpr double kFar = 4.0e18;  // within 64 bits either way
  // Converting a double beyond the 64-bit range is undefined, hence the clamp before the cast.
  return {static_cast<std::int64_t>(std::clamp(lowest - reach, -kFar, kFar)),
          static_cast<std::int64_t>(std::clamp(highest + reach, -kFar, kFar))};
}

void DeviceContext::FillCell(const FontFace& face, std::int64_t x, std::int64_t y,
                             std::int64_t width, TColor color) {
  int height = face.Metrics().tmHeight;
  // Level cells stay in whole 64-bit coordinates; only a turned cell needs an outline in doubles.
  if (!face.Rotated()) {
    FillWide(x, y, x + width, y + height, color);
    return;
  }
  cairo_t* cr = Cairo();
  if (cr == nullptr) return;
  SetSource(cr, color);
  PointF corner = ToTarget(static_cast<double>(x), static_cast<double>(y));
  double ax = face.AlongX() * static_cast<double>(width);
  double ay = face.AlongY() * static_cast<double>(width);
  double dx = face.DownX() * height, dy = face.DownY() * height;
  // The corners run in order round the cell: start, along the width, down the height, and back
  // along. Another order would cross the outline over itself.
  const PointF outline[] = {{corner.x, corner.y},
                            {corner.x + ax, corner.y + ay},
                            {corner.x + ax + dx, corner.y + ay + dy},
                            {corner.x + dx, corner.y + dy}};
  FillOutline(cr, outline, CAIRO_FILL_RULE_WINDING);
}

// Places each glyph from the baseline start, sends those near the clip to cairo in batches of one
// face, then draws the lines over them. An empty run draws nothing, its underline included.
void DeviceContext::DrawRun(const FontFace& face, std::int64_t x, std::int64_t y,
                            std::span<const PlacedGlyph> run, TColor color,
                            std::int64_t underlineFrom, std::int64_t underlineTo) {
  cairo_t* cr = Cairo();
  if (cr == nullptr || run.empty()) return;
  const TEXTMETRICA& m = face.Metrics();
  const PointF base = ToTarget(static_cast<double>(x) + face.DownX() * m.tmAscent,
                               static_cast<double>(y) + face.DownY() * m.tmAscent);

  // Only the glyphs near the clip go to cairo.
  const double reach = InkReach(m);
  const TRect& c = state.clip;
  // A square test around the glyph's origin, so it holds for any direction. With a reach of 66, an
  // advance of 10 and a clip from 0 to 100, origins from -76 to 176 pass.
  auto nearClip = [&](double gx, double gy, int advance) {
    double r = reach + std::abs(advance);
    return gx + r >= c.Left && gx - r <= c.Right && gy + r >= c.Top && gy - r <= c.Bottom;
  };
  cairo_glyph_t local[64];
  std::vector<cairo_glyph_t> heap;
  cairo_glyph_t* glyphs = local;
  // Room for the whole run is the most the loop can fill, so `shown` needs no bounds check.
  if (run.size() > std::size(local)) {
    heap.resize(run.size());
    glyphs = heap.data();
  }
  std::int64_t width = 0;
  int shown = 0;
  const FontFace* shownFace = nullptr;  // of the glyphs gathered, not yet shown
  // The slanted lines further down use this source too: FillOutline is given no colour.
  SetSource(cr, color);
  auto show = [&] {
    if (shown == 0) return;
    cairo_set_scaled_font(cr, shownFace->ScaledFont());
    cairo_show_glyphs(cr, glyphs, shown);
    shown = 0;
  };
  for (const PlacedGlyph& placed : run) {
    // Measured before the clip test, so that underline and strike-out also span the glyphs skipped
    // below.
    width = std::max(width, placed.offset + placed.advance);
    const double along = static_cast<double>(placed.offset) + placed.dx;
    const double gx = base.x + face.AlongX() * along + face.DownX() * placed.dy;
    const double gy = base.y + face.AlongY() * along + face.DownY() * placed.dy;
    if (!nearClip(gx, gy, placed.advance)) continue;
    // cairo shows glyphs in one scaled font per call, so a change of face sends off the batch
    // first. At the first glyph `shown` is 0, and show() returns before it touches the null
    // shownFace.
    if (placed.face != shownFace) {
      show();
      shownFace = placed.face;
    }
    glyphs[shown++] = cairo_glyph_t{placed.index, gx, gy};
  }
  // The last batch has no change of face after it to send it off.
  show();

  // Lines along the baseline: (from, to) along it, `offset` below it, `thickness` across.
  auto line = [&](std::int64_t from, std::int64_t to, int offset, int thickness) {
    if (to <= from) return;
    if (!face.Rotated()) {
      // FillWide gets x and y as they came in, while the slanted case starts from `base`, which
      // has already been through ToTarget.
      std::int64_t top = y + m.tmAscent + offset;
      FillWide(x + from, top, x + to, top + thickness, color);
      return;
    }
    double ox = base.x + face.DownX() * offset, oy = base.y + face.DownY() * offset;
    double f = static_cast<double>(from), t = static_cast<double>(to);
    const PointF outline[] = {
        {ox + face.AlongX() * f, oy + face.AlongY() * f},
        {ox + face.AlongX() * t, oy + face.AlongY() * t},
        {ox + face.AlongX() * t + face.DownX() * thickness,
         oy + face.AlongY() * t + face.DownY() * thickness},
        {ox + face.AlongX() * f + face.DownX() * thickness,
         oy + face.AlongY() * f + face.DownY() * thickness},
    };
    FillOutline(cr, outline, CAIRO_FILL_RULE_WINDING);
  };
  if (face.Underline()) line(0, width, face.UnderlineOffset(), face.UnderlineThickness());
  if (face.StrikeOut()) line(0, width, face.StrikeOutOffset(), face.StrikeOutThickness());
  // This part underline comes from the layout and is one pixel thick, one below the baseline: with
  // y 20 and ascent 11 it fills row 32.
  if (underlineTo > underlineFrom) line(underlineFrom, underlineTo, 1, 1);
}

}  // namespace ui
