/*
 * Cuts a polygon to a rectangle with four half-plane cuts in turn, left, right, top and bottom,
 * each working on the points the one before it left.
 */
#include "graphics/clipping.h"

namespace ui {

namespace {

// Cuts the polygon at one edge of the window: inside(p) says which side is kept, cross(p, q)
// where the edge meets p-q.
template <typename Inside, typename Cross>
std::vector<PointF> CutAt(const std::vector<PointF>& in, Inside inside, Cross cross) {
  std::vector<PointF> out;
  if (in.empty()) return out;
  out.reserve(in.size() + 4);
  // Starting from the last point makes the closing edge the first one tested, so callers need not
  // repeat the first point at the end.
  PointF previous = in.back();
  bool previousInside = inside(previous);
  for (const PointF& p : in) {
    bool pInside = inside(p);
    if (pInside != previousInside) out.push_back(cross(previous, p));
    if (pInside) out.push_back(p);
    previous = p;
    previousInside = pInside;
  }
  return out;
}

// The divisor is not zero: CutAt asks for a crossing only when p and q lie on different sides of
// x. From (0, 0) to (10, 20), x = 5 gives y = 10.
PointF AtX(PointF p, PointF q, double x) {
  return {x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
}

PointF AtY(PointF p, PointF q, double y) {
  return {p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
}

}  // namespace

std::vector<PointF> ClipPolygon(std::span<const PointF> polygon, const RectF& w) {
  std::vector<PointF> points(polygon.begin(), polygon.end());
  points = CutAt(
      points, [&](PointF p) { return p.x >= w.left; },
      [&](PointF p, PointF q) { return AtX(p, q, w.left); });
  points = CutAt(
      points, [&](PointF p) { return p.x <= w.right; },
      [&](PointF p, PointF q) { return AtX(p, q, w.right); });
  points = CutAt(
      points, [&](PointF p) { return p.y >= w.top; },
      [&](PointF p, PointF q) { return AtY(p, q, w.top); });
  points = CutAt(
      points, [&](PointF p) { return p.y <= w.bottom; },
      [&](PointF p, PointF q) { return AtY(p, q, w.bottom); });
  return points;
}

}  // namespace ui
