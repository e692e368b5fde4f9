/*
 * Does rectangle arithmetic and draws bevels and text on a device context. Text is first laid out
 * into lines, which DrawTextA then either measures or draws under a temporary clip. Frame3D and
 * DrawEngravedText work through a canvas and leave its pen or font colour changed.
 */
#include "ui/gdi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "ui/devicecontext.h"
#include "ui/fontface.h"
#include "ui/graphics.h"
#include "ui/textlayout.h"

namespace ui {

// Negative amounts shrink the rectangle, and nothing stops its edges from crossing: 0 to 10 shrunk
// by 6 becomes 6 to 4. The sums are made in 64 bits so that they cannot overflow before being
// narrowed.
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
  // Rectangles that do not meet would give crossed edges; callers get a default one instead.
  return r.IsEmpty() ? TRect{} : r;
}

// Draws nested one-pixel rings and shrinks rect to what is left inside. With {0, 0, 10, 6} and
// width 2 the rings run along {0, 0, 9, 5} and {1, 1, 8, 4}, and rect becomes {2, 2, 8, 4}. A
// width of zero or less leaves rect as it was.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  TPen& pen = canvas.Pen();
  pen.SetWidth(1);
  // Rings past the middle of the rectangle would only draw over the outer ones: a huge width
  // costs no time.
  std::int64_t fit = (std::min<std::int64_t>(rect.Width(), rect.Height()) + 1) / 2;
  // The inner max keeps the upper bound from falling below 0 for a crossed rectangle, which
  // std::clamp does not allow.
  int rings = static_cast<int>(std::clamp<std::int64_t>(width, 0, std::max<std::int64_t>(fit, 0)));
  // Right and bottom edges are the last column and row inside the rectangle.
  TRect r{rect.Left, rect.Top, Saturate(std::int64_t{rect.Right} - 1),
          Saturate(std::int64_t{rect.Bottom} - 1)};
  for (int ring = 0; ring < rings; ++ring) {
    pen.SetColor(topColor);
    canvas.MoveTo(r.Left, r.Bottom);
    canvas.LineTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Top);
    // Drawn second, so it takes the top-right and bottom-left corners.
    pen.SetColor(bottomColor);
    canvas.LineTo(r.Right, r.Bottom);
    // Goes one column past the left edge, so that a line that omits its end point still covers the
    // corner.
    canvas.LineTo(Saturate(std::int64_t{r.Left} - 1), r.Bottom);
    InflateRect(r, -1, -1);
  }
  if (width > 0) InflateRect(rect, -width, -width);
}

namespace {

// Narrows a device context's clip for the length of a scope.
class ClipScope {
 public:
  // The state is saved even when the scope is inactive, as the destructor restores it either way.
  // The rectangle is relative to the origin while the clip is in target pixels, hence the shift;
  // intersecting means the clip can only narrow.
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
  // A negative length means zero-terminated text; otherwise the text needs no terminator.
  std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  const FontFace& face = dc->Face();
  const TEXTMETRICA& metrics = face.Metrics();
  int lineHeight = metrics.tmHeight;
  if ((format & DT_EXTERNALLEADING) != 0) lineHeight += metrics.tmExternalLeading;

  std::u32string chars = core::DecodeUtf8(std::string_view(text, size));
  std::vector<LaidOutLine> lines =
      LayOutText(TextLayoutInput{chars, format, rect->Width(), 8 * metrics.tmAveCharWidth,
                                 [&face](char32_t ch) { return face.Advance(ch); }});

  int textHeight = static_cast<int>(lines.size()) * lineHeight;
  int y = rect->Top;
  // Vertical alignment counts for single-line text only. In a rectangle from 10 to 40, text 16
  // high is centred at 10 + 15 - 8 = 17.
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0)
      y = rect->Top + (rect->Bottom - rect->Top) / 2 - textHeight / 2;
    else if ((format & DT_BOTTOM) != 0)
      y = rect->Bottom - textHeight;
  }

  // Measures without drawing: Left and Top stay, Right and Bottom move to the text's end. The
  // result counts from Top, so the centred example gives 33 - 10 = 23. A height of zero is
  // returned as 1, because 0 means failure.
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const LaidOutLine& line : lines)
      widest = std::max(widest, line.width);
    rect->Right = rect->Left + widest;
    rect->Bottom = y + textHeight;
    int height = rect->Bottom - rect->Top;
    return height == 0 ? 1 : height;
  }

  bool clip = (format & DT_NOCLIP) == 0;
  ClipScope scope(*dc, *rect, clip);
  bool opaque = dc->brush.Style() == bsSolid;
  for (const LaidOutLine& line : lines) {
    int x = rect->Left;
    if ((format & DT_CENTER) != 0)
      x = (rect->Left + rect->Right - line.width) / 2;
    else if ((format & DT_RIGHT) != 0)
      x = rect->Right - line.width;
    // Filled before the text is drawn, or the fill would cover it.
    if (opaque) dc->FillCell(face, x, y, line.width, dc->brush.Color());
    dc->DrawRun(face, x, y, line.chars, dc->font.Color(), line.underlineFrom, line.underlineTo);
    y += lineHeight;
    // The first line that passes the bottom is the last one drawn.
    if (clip && y > rect->Bottom) break;
  }
  int height = y - rect->Top;
  return height == 0 ? 1 : height;
}

// The highlight goes one pixel down and right, and the shadow is drawn second to lie on top. The
// brush should not be solid, as the second pass would then fill over the highlight.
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
