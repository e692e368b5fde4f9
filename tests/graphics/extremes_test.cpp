// Drawing with values far outside any screen: it costs what is visible, never overflows, and
// images that would decode to more pixels than a bitmap takes are refused before decoding.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "tests/graphics/paper.h"

namespace ui {
namespace {

using testing::Paper;

constexpr int kMin = INT32_MIN;
constexpr int kMax = INT32_MAX;

// Two drawings, each on its own paper, that must come out pixel for pixel alike: one with
// coordinates billions of pixels away, one with coordinates just off the paper.
template <typename Far, typename Near>
void ExpectAlike(Far drawFar, Near drawNear, int width = 40, int height = 30) {
  Paper far(width, height), near(width, height);
  drawFar(far.canvas);
  drawNear(near.canvas);
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      differing += far.At(x, y) != near.At(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_NE(near.Ink(), TRect{}) << "the near drawing should show something";
}

TEST(ExtremeDrawing, FarLinesDrawWhatTheirVisiblePartWouldAndCostOnlyThat) {
  for (TPenStyle style : {psSolid, psDot}) {
    auto lines = [style](TCanvas& c, int lo, int hi) {
      c.Pen().SetStyle(style);
      c.MoveTo(lo, 3);  // along a row, and down a column
      c.LineTo(hi, 3);
      c.MoveTo(7, lo);
      c.LineTo(7, hi);
      c.MoveTo(lo, lo);  // the diagonal, both ways
      c.LineTo(hi, hi);
      c.MoveTo(hi, lo);
      c.LineTo(lo, hi);
    };
    // The same lines near by: lo even and hi odd, so that dots fall alike, and lo + hi = -1,
    // so that the second diagonal is the same one.
    ExpectAlike([&](TCanvas& c) { lines(c, kMin, kMax); },
                [&](TCanvas& c) { lines(c, -1000, 999); });
  }
}

// Lines of every slope, cut by a clip: exactly the pixels of the whole line inside the clip.
TEST(ExtremeDrawing, ClippedLinesKeepEveryPixelOfTheWholeLine) {
  const TRect clip = Rect(30, 20, 70, 45);
  int checked = 0;
  for (int x0 = -40; x0 <= 140; x0 += 23) {
    for (int y0 = -30; y0 <= 100; y0 += 19) {
      for (int x1 = -35; x1 <= 140; x1 += 29) {
        for (int y1 = -25; y1 <= 100; y1 += 31) {
          Paper whole(100, 70), cut(100, 70);
          cut.canvas.SetClipRect(clip);
          for (Paper* p : {&whole, &cut}) {
            p->canvas.Pen().SetStyle((x0 + y1) % 2 == 0 ? psSolid : psDot);
            p->canvas.MoveTo(x0, y0);
            p->canvas.LineTo(x1, y1);
          }
          for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 100; ++x) {
              TColor expected = clip.Contains(Point(x, y)) ? whole.At(x, y) : clWhite;
              ASSERT_EQ(cut.At(x, y), expected) << "line " << x0 << "," << y0 << " - " << x1 << ","
                                                << y1 << " at " << x << "," << y;
            }
          }
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(ExtremeDrawing, FarRectanglesPolygonsAndFramesDrawTheirVisiblePart) {
  auto shapes = [](TCanvas& c, int lo, int hi) {
    c.Brush().SetColor(clYellow);
    c.FillRect(Rect(lo, 2, 5, hi));
    c.Brush().SetColor(clRed);
    c.FrameRect(Rect(10, lo, hi, 8));
    c.Brush().SetColor(clLime);
    c.Pen().SetWidth(3);
    c.Rectangle(lo, 12, 20, hi);  // its pen's right edge and its fill show
    c.Pen().SetWidth(1);
    c.Brush().SetColor(clAqua);
    c.Polygon({Point(lo, 20), Point(hi, 20), Point(hi, 26), Point(lo, 26)});
    TRect ring = Rect(24, lo, hi, 18);
    Frame3D(c, ring, clNavy, clMaroon, 2);
    c.DrawFocusRect(Rect(lo, lo, 36, 29));
  };
  // lo even and hi odd as in a near drawing, for the focus rectangle's dots.
  ExpectAlike([&](TCanvas& c) { shapes(c, kMin, kMax); },
              [&](TCanvas& c) { shapes(c, -1000, 999); });

  // Huge widths cost no more than the rectangle they fill.
  Paper paper;
  paper.canvas.Pen().SetWidth(kMax);
  paper.canvas.Rectangle(kMin, kMin, kMax, kMax);
  EXPECT_EQ(paper.Count(clBlack), 40 * 30);
  paper.canvas.MoveTo(kMin, 15);
  paper.canvas.LineTo(kMax, 15);  // a stroke as wide as the pen: everything
  TRect far = Rect(kMin, kMin, kMax, kMax);
  Frame3D(paper.canvas, far, clRed, clRed, kMax);
  EXPECT_EQ(far, Rect(kMin + kMax, kMin + kMax, 0, 0));
}

TEST(ExtremeDrawing, FarOriginsAndBitmapsDrawNothingAndNeverOverflow) {
  TBitmap glyph(4, 2);
  glyph.Canvas().Brush().SetColor(clOlive);
  glyph.Canvas().FillRect(Rect(0, 0, 4, 2));
  Paper paper;
  for (TPoint origin : {Point(kMin, kMin), Point(kMax, kMax)}) {
    TCanvasState keep(paper.canvas);
    paper.canvas.SetOrigin(origin);
    paper.canvas.IntersectClipRect(Rect(kMin, kMin, kMax, kMax));
    paper.canvas.Brush().SetColor(clRed);
    paper.canvas.FillRect(Rect(0, 0, 100, 100));
    paper.canvas.MoveTo(kMax, kMin);  // at target column -1 or 2^32 - 2
    paper.canvas.LineTo(kMax, kMax);
    paper.canvas.Polygon({Point(kMin, 0), Point(kMax, 0), Point(0, kMax)});
    paper.canvas.DrawFocusRect(Rect(kMin, kMin, kMax, kMax));
    paper.canvas.Draw(kMax, kMin, glyph);
    paper.canvas.BrushCopy(Rect(kMin, kMin, kMax, kMax), glyph, Rect(kMin, kMin, kMax, kMax),
                           clWhite);
    paper.canvas.SetPixel(kMax, kMin, clRed);
    EXPECT_EQ(paper.canvas.Pixel(kMax, kMax), -1);
    paper.canvas.TextOut(kMax, kMin, "far");
    TRect box = Rect(kMin, kMin, kMax, kMax);
    DrawTextA(paper.canvas.Handle(), "far", -1, &box, DT_CENTER | DT_WORDBREAK);
  }
  EXPECT_EQ(paper.Ink(), TRect{});

  // Bitmaps placed so that only a part shows draw that part.
  auto bitmaps = [&](TCanvas& c, int lo) {
    c.Draw(lo, 5, glyph);  // nothing: it lies wholly to the left
    c.Draw(38, 28, glyph);
    c.BrushCopy(Rect(10, 10, 14, 12), glyph, Rect(lo, lo, 4, 2), clWhite);
  };
  ExpectAlike([&](TCanvas& c) { bitmaps(c, kMin); }, [&](TCanvas& c) { bitmaps(c, -1000); });
}

TEST(ExtremeDrawing, TextInFarBoxesLandsAsInNearOnesAndMeasuresWithinTheRangeOfSizes) {
  // Centred between two far edges is centred on their middle, as between near ones.
  auto text = [](TCanvas& c, int lo, int hi) {
    c.Brush().SetStyle(bsClear);
    TRect box = Rect(lo, 2, hi, 20);
    DrawTextA(c.Handle(), "Centre", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    box = Rect(lo, lo, 38, hi);
    DrawTextA(c.Handle(), "Right", -1, &box, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM);
  };
  ExpectAlike([&](TCanvas& c) { text(c, kMin, kMax); }, [&](TCanvas& c) { text(c, -1001, 1000); },
              80, 40);

  // A text wider than the range of sizes measures at its end, and still draws.
  Paper paper;
  paper.canvas.Font().SetHeight(-kCoordLimit);
  std::string wide(100000, 'W');
  TRect box = Rect(0, 0, 10, 10);
  DrawTextA(paper.canvas.Handle(), wide.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(box.Right, kCoordLimit);
  EXPECT_EQ(paper.canvas.TextWidth(wide), kCoordLimit);
  box = Rect(kMin, 0, kMax, 30);
  paper.canvas.Brush().SetColor(clBlue);  // its cell covers the paper
  DrawTextA(paper.canvas.Handle(), wide.c_str(), -1, &box, DT_CENTER);
  EXPECT_EQ(paper.Count(clBlue), 40 * 30);
}

// A PNG signature and header claiming width x height, and nothing after: enough for the size
// check, which must come before any decoding.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return png;
}

TEST(BitmapDecoding, RefusesImagesLargerThanItsLimitBeforeDecoding) {
  struct Case {
    std::uint32_t width, height;
  };
  for (Case c : {Case{16000, 16000}, Case{4097, 4096}, Case{40000, 1}, Case{1, 0x80000000u},
                 Case{0xFFFFFFFFu, 0xFFFFFFFFu}}) {
    TBitmap bitmap(3, 2);
    try {
      bitmap.LoadFromPNG(PngHeader(c.width, c.height));
      ADD_FAILURE() << c.width << " x " << c.height << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(std::string(e.what()),
                "The PNG image is " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                    " pixels; a bitmap reads at most 16777216 pixels (4096 x 4096) and 32767 "
                    "on a side");
    }
    EXPECT_EQ(bitmap.Width(), 3);  // a refused image changes nothing
  }
  // Within the limit, a header alone is still no image.
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromPNG(PngHeader(4096, 4096)), EInvalidGraphic);
}

// An image with alpha decodes onto white, in the same pixels as painting it onto a white
// bitmap gives.
TEST(BitmapDecoding, TransparentPartsComeOutWhiteInPlace) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 1);
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
  // Premultiplied ARGB: opaque red, half-transparent blue, fully transparent, a quarter grey.
  pixels[0] = 0xFFFF0000u;
  pixels[1] = 0x80000080u;
  pixels[2] = 0x00000000u;
  pixels[3] = 0x40101010u;
  cairo_surface_mark_dirty(image);
  std::vector<std::uint8_t> png;
  cairo_surface_write_to_png_stream(
      image,
      [](void* out, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(image);

  TBitmap bitmap;
  bitmap.LoadFromPNG(png);
  ASSERT_EQ(bitmap.Width(), 4);
  EXPECT_EQ(bitmap.Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(bitmap.Pixel(1, 0), RGB(127, 127, 255));
  EXPECT_EQ(bitmap.Pixel(2, 0), RGB(255, 255, 255));
  EXPECT_EQ(bitmap.Pixel(3, 0), RGB(207, 207, 207));

  // It is an ordinary bitmap afterwards: drawn on, copied, resized.
  bitmap.Canvas().Brush().SetColor(clLime);
  bitmap.Canvas().FillRect(Rect(2, 0, 3, 1));
  EXPECT_EQ(bitmap.Pixel(2, 0), clLime);
  TBitmap copy;
  copy.Assign(bitmap);
  EXPECT_EQ(copy.Pixel(1, 0), RGB(127, 127, 255));
  bitmap.SetSize(2, 2);
  EXPECT_EQ(bitmap.Pixel(1, 0), clWhite);
}

}  // namespace
}  // namespace ui
