#include "graphics/gdi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/devicecontext.h"
#include "graphics/graphics.h"
#include "graphics/text/fontface.h"
#include "graphics/text/textlayout.h"

namespace ui {

bool InflateRect(TRect& rect, int dx, int dy) {
  rect.Left = Saturate(std::int64_t{rect.Left} - dx);
  rect.Top = Saturate(std::int64_t{rect.Top} - dy);
  rect.Right = Saturate(std::int64_t{rect.Right} + dx);
  rect.Bottom = Saturate(std::int64_t{rect.Bottom} + dy);
  return true;
}

bool OffsetRect(TRect& rect, int dx, int dy) {
  rect.Left = Saturate(std::int64_t{rect.Left} + dx);
  rect.Top = Saturate(std::int64_t{rect.Top} + dy);
  rect.Right = Saturate(std::int64_t{rect.Right} + dx);
  rect.Bottom = Saturate(std::int64_t{rect.Bottom} + dy);
  return true;
}

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  TPen& pen = canvas.Pen();
  pen.SetWidth(1);
  // Ring i is the outline of rect moved in by i. The rings that matter: from the first that
  // the clip is not wholly inside of, up to the last that still meets the clip and lies
  // within the middle (rings past it would only draw over the outer ones). So a huge width
  // costs what shows.
  const TRect c = canvas.ClipRect();
  const std::int64_t left = rect.Left, top = rect.Top, right = rect.Right, bottom = rect.Bottom;
  std::int64_t first = std::min(
      {std::int64_t{c.Left} - left, right - c.Right, std::int64_t{c.Top} - top, bottom - c.Bottom});
  std::int64_t end = std::min(
      {std::int64_t{c.Right} - left, right - c.Left, std::int64_t{c.Bottom} - top, bottom - c.Top,
       (std::min(right - left, bottom - top) + 1) / 2, std::int64_t{width}});
  first = std::max<std::int64_t>(first, 0);
  for (std::int64_t ring = first; ring < end; ++ring) {
    // Right and bottom edges are the last column and row inside the ring's rectangle. In
    // 64 bits, cut back to 32 only where they meet the canvas, which takes any 32-bit point.
    const std::int32_t l = Saturate(left + ring), t = Saturate(top + ring);
    const std::int32_t r = Saturate(right - 1 - ring), b = Saturate(bottom - 1 - ring);
    pen.SetColor(topColor);
    canvas.MoveTo(l, b);
    canvas.LineTo(l, t);
    canvas.LineTo(r, t);
    // Drawn second, so it takes the top-right and bottom-left corners.
    pen.SetColor(bottomColor);
    canvas.LineTo(r, b);
    canvas.LineTo(Saturate(std::int64_t{l} - 1), b);
  }
  if (width > 0) InflateRect(rect, -width, -width);
}

namespace {

// Narrows a device context's clip for the length of a scope.
class ClipScope {
 public:
  ClipScope(DeviceContext& dc, const TRect& rect, bool active) : dc_(dc), saved_(dc.state) {
    if (!active) return;
    TRect r = rect;
    OffsetRect(r, dc.state.origin.X, dc.state.origin.Y);
    dc.state.clip = IntersectRect(r, dc.state.clip);
    dc.StateChanged();
  }
  ~ClipScope() {
    dc_.state = saved_;
    dc_.StateChanged();
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  DeviceContext& dc_;
  DeviceContext::State saved_;
};

}  // namespace

int DrawTextA(HDC dc, const char* text, int length, TRect* rect, unsigned format) {
  if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
  std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  const FontFace& face = dc->Face();
  const TEXTMETRICA& metrics = face.Metrics();
  std::int64_t lineHeight = metrics.tmHeight;
  if ((format & DT_EXTERNALLEADING) != 0) lineHeight += metrics.tmExternalLeading;

  TextLayoutInput layout;
  layout.text = std::string_view(text, size);
  layout.format = format;
  layout.boxWidth = rect->Width();
  layout.tabWidth = 8 * metrics.tmAveCharWidth;
  layout.face = &face;

  // In 64 bits from here: a rectangle may lie anywhere and a text reach any length.
  const std::int64_t left = rect->Left, top = rect->Top, right = rect->Right, bottom = rect->Bottom;
  // Where the first line goes, given the height of all of them.
  auto firstLine = [&](std::int64_t textHeight) {
    if ((format & DT_SINGLELINE) != 0) {
      if ((format & DT_VCENTER) != 0) return top + (bottom - top) / 2 - textHeight / 2;
      if ((format & DT_BOTTOM) != 0) return bottom - textHeight;
    }
    return top;
  };
  auto lineLeft = [&](std::int64_t width) {
    if ((format & DT_CENTER) != 0) return (left + right - width) / 2;
    if ((format & DT_RIGHT) != 0) return right - width;
    return left;
  };

  if ((format & DT_CALCRECT) != 0) {
    // Only the widths: nothing is placed or kept.
    layout.placeChars = false;
    std::int64_t count = 0, widest = 0;
    LayOutText(layout, [&](const LaidOutLine& line) {
      ++count;
      widest = std::max(widest, line.width);
      return true;
    });
    const std::int64_t textHeight = count * lineHeight;
    // A measure is a size: it stops at the end of the range of sizes.
    rect->Right = Saturate(left + ClampCoord(widest));
    rect->Bottom = Saturate(firstLine(textHeight) + ClampCoord(textHeight));
    int height = Saturate(std::int64_t{rect->Bottom} - top);
    return height == 0 ? 1 : height;
  }

  bool clip = (format & DT_NOCLIP) == 0;
  ClipScope scope(*dc, *rect, clip);
  bool opaque = dc->brush.Style() == bsSolid;
  // A single line is the only one: its height is the text's.
  std::int64_t y = firstLine(lineHeight);
  // A line that is not broken to the box keeps only the glyphs that can show.
  layout.visible = [&](std::int64_t width) { return dc->VisibleAlong(face, lineLeft(width), y); };
  layout.leftAligned = (format & (DT_CENTER | DT_RIGHT)) == 0;
  // Each line is drawn as it is laid out, so the lines past the bottom are never laid out.
  LayOutText(layout, [&](const LaidOutLine& line) {
    const std::int64_t x = lineLeft(line.width);
    if (opaque) dc->FillCell(face, x, y, line.width, dc->brush.Color());
    dc->DrawRun(face, x, y, line.glyphs, dc->font.Color(), line.underlineFrom, line.underlineTo);
    y += lineHeight;
    // The first line that passes the bottom is the last one drawn.
    return !(clip && y > bottom);
  });
  int height = Saturate(y - top);
  return height == 0 ? 1 : height;
}

void DrawEngravedText(TCanvas& canvas, std::string_view text, TRect& rect, unsigned format) {
  int length = static_cast<int>(text.size());
  OffsetRect(rect, 1, 1);
  canvas.Font().SetColor(clBtnHighlight);
  DrawTextA(canvas.Handle(), text.data(), length, &rect, format);
  OffsetRect(rect, -1, -1);
  canvas.Font().SetColor(clBtnShadow);
  DrawTextA(canvas.Handle(), text.data(), length, &rect, format);
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (dc == nullptr || metrics == nullptr) return false;
  *metrics = dc->Face().Metrics();
  return true;
}

}  // namespace ui
