// Drawing on a bitmap with a scale: geometry, single pixels, dotted frames and bitmaps come
// out as the picture at scale 1 with each logical pixel a block of whole pixels, at 1.25
// and 1.5 as at 2; text is drawn anew at the finer resolution, not enlarged.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/pixels.h"
#include "ui/devicepixels.h"
#include "ui/gdi.h"
#include "ui/graphics.h"

namespace ui {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A 4 x 3 picture with a fuchsia pixel meant to stay out.
void PaintGlyph(TBitmap& glyph) {
  glyph.SetSize(4, 3);
  const TColor colours[] = {clRed, clNavy, clFuchsia, clGreen};
  // Each row shifts the colours by one, so fuchsia lies on a diagonal, at (2, 0), (1, 1) and (0,
  // 2), and a copy that is off by a row shows up.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      glyph.Canvas().SetPixel(x, y, colours[(x + y) % 4]);
}

struct Drawing {
  const char* name;
  std::function<void(TCanvas&, const TBitmap& glyph)> draw;
};

// GoogleTest finds this by argument-dependent lookup and prints the drawing's name when a case
// fails, as it has no readable form for a std::function.
void PrintTo(const Drawing& d, std::ostream* os) {
  *os << d.name;
}

// The test runs each entry twice per scale, on a plain bitmap and on a scaled one, so an entry
// works in logical coordinates and keeps no state between calls. The names become part of the test
// names and must be unique.
const Drawing kDrawings[] = {
    {"FillRect",
     [](TCanvas& c, const TBitmap&) {
       c.Brush().SetColor(clRed);
       c.FillRect(Rect(3, 5, 17, 22));
       c.Brush().SetColor(clBlue);
       c.FillRect(Rect(17, 5, 18, 22));  // sharing the edge: no gap, no overlap
     }},
    {"Frame3DRings",
     [](TCanvas& c, const TBitmap&) {
       TRect r = Rect(1, 1, 31, 25);
       Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
       Frame3D(c, r, clBtnHighlight, clBtnShadow, 2);
       Frame3D(c, r, clBlack, clGray, 1);
     }},
    {"RectangleAndLines",
     [](TCanvas& c, const TBitmap&) {
       c.Rectangle(2, 2, 20, 12);
       c.MoveTo(3, 14);
       c.LineTo(30, 27);
       // Straight ones both ways, each leaving out its end.
       c.Pen().SetColor(clRed);
       c.MoveTo(25, 3);
       c.LineTo(36, 3);
       c.LineTo(36, 20);
       c.LineTo(24, 20);
       c.LineTo(24, 4);
       c.Pen().SetStyle(psDot);
       c.MoveTo(1, 28);
       c.LineTo(39, 28);
     }},
    {"FocusRectangle",
     [](TCanvas& c, const TBitmap&) {
       c.Brush().SetColor(clSilver);
       c.FillRect(Rect(0, 0, kWidth, kHeight));
       c.DrawFocusRect(Rect(4, 3, 33, 20));
     }},
    {"Pixels",
     [](TCanvas& c, const TBitmap&) {
       for (int i = 0; i < 12; ++i)
         c.SetPixel(i * 3, i * 2, clMaroon);
     }},
    {"BitmapsPlainAndKeyed",
     [](TCanvas& c, const TBitmap& glyph) {
       c.Draw(3, 4, glyph);
       c.BrushCopy(Rect(20, 10, 24, 13), glyph, Rect(0, 0, 4, 3), clFuchsia);
     }},
    {"OriginAndClip",
     [](TCanvas& c, const TBitmap&) {
       c.SetOrigin(Point(5, 7));
       c.SetClipRect(Rect(6, 8, 21, 19));
       c.Brush().SetColor(clTeal);
       c.FillRect(Rect(0, 0, 30, 30));
       c.SetPixel(2, 2, clYellow);  // outside the clip
     }},
};

class ScaledDrawing : public ::testing::TestWithParam<std::tuple<Drawing, double>> {};

// Draws the same picture at scale 1 and at the given scale, then compares each device pixel with
// the logical pixel it belongs to. At 2, device pixel (7, 11) belongs to logical (3, 5), where the
// red of FillRect begins.
TEST_P(ScaledDrawing, IsThePictureAtScaleOneInBlocksOfWholePixels) {
  const auto& [drawing, scale] = GetParam();
  TBitmap glyph;
  PaintGlyph(glyph);
  TBitmap one(kWidth, kHeight);
  drawing.draw(one.Canvas(), glyph);
  TBitmap scaled;
  // Changing the scale clears the picture, so it has to be set before anything is drawn. The glyph
  // stays at scale 1 in both runs.
  scaled.SetScale(scale);
  scaled.SetSize(kWidth, kHeight);
  drawing.draw(scaled.Canvas(), glyph);

  ASSERT_EQ(scaled.DeviceWidth(), DeviceEdge(kWidth, scale));
  ASSERT_EQ(scaled.DeviceHeight(), DeviceEdge(kHeight, scale));
  const platform::ImageView view = scaled.View();
  int wrong = 0;
  std::string first;
  for (int y = 0; y < view.height; ++y) {
    // The stride counts bytes, so the row is found through a byte pointer before it is read as
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const unsigned char*>(view.pixels) + std::ptrdiff_t{y} * view.stride);
    for (int x = 0; x < view.width; ++x) {
      const TColor expected = one.Pixel(LogicalPixel(x, scale), LogicalPixel(y, scale));
      const std::uint32_t p = row[x];
      // The view keeps red in bits 16 to 23 and blue in the lowest byte; RGB() turns that into a
      // TColor, so 0xFF0000 becomes RGB(255, 0, 0). The top byte is ignored.
      const TColor actual = RGB(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                static_cast<int>(p & 0xFF));
      if (actual == expected) continue;
      if (wrong++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                std::to_string(actual) + ", not " + std::to_string(expected);
    }
  }
  EXPECT_EQ(wrong, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledDrawing,
                         ::testing::Combine(::testing::ValuesIn(kDrawings),
                                            ::testing::Values(1.25, 1.5, 2.0, 3.0)),
                         [](const auto& info) {
                           // Test names can't hold a dot, so 1.25 becomes "At125". The cast cuts
                           // off rather than rounds, which is exact for these four scales; 1.15
                           // would give 114.
                           const double scale = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "At" +
                                  std::to_string(static_cast<int>(scale * 100));
                         });

TEST(ScaledText, IsDrawnAtTheFinerResolutionInTheSameLogicalPlace) {
  TBitmap one(kWidth, kHeight);
  TBitmap twice;
  twice.SetScale(2.0);
  twice.SetSize(kWidth, kHeight);
  for (TBitmap* b : {&one, &twice}) {
    b->Canvas().Font().SetHeight(-16);
    b->Canvas().TextOut(4, 4, "Ag");
  }
  const TRect ink = testing::Ink(one, Rect(0, 0, kWidth, kHeight), clWhite);
  ASSERT_FALSE(ink.IsEmpty());
  // Not the small picture enlarged: some 2 x 2 block holds more than one shade.
  const platform::ImageView view = twice.View();
  auto at = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(
               reinterpret_cast<const unsigned char*>(view.pixels) +
               std::ptrdiff_t{y} * view.stride)[x] &
           0xFFFFFFu;
  };
  int mixed = 0;
  int inkOutside = 0;
  // One logical pixel is a 2 x 2 block here. An enlarged picture would have four equal pixels in
  // each block and leave mixed at 0. Reading x + 1 and y + 1 stays in range because the device
  // size, 80 x 60, is even.
  for (int y = 0; y < view.height; y += 2) {
    for (int x = 0; x < view.width; x += 2) {
      const std::uint32_t p = at(x, y);
      if (p != at(x + 1, y) || p != at(x, y + 1) || p != at(x + 1, y + 1)) ++mixed;
      // Halving turns device positions into logical ones. The margin of one pixel allows for glyph
      // edges that fall differently at the finer size.
      const bool inside = x / 2 >= ink.Left - 1 && x / 2 < ink.Right + 1 && y / 2 >= ink.Top - 1 &&
                          y / 2 < ink.Bottom + 1;
      if (!inside && p != 0xFFFFFFu) ++inkOutside;
    }
  }
  EXPECT_GT(mixed, 10);
  EXPECT_EQ(inkOutside, 0) << "the text is where it is at scale 1, within a pixel";
}

TEST(ScaledBitmap, RefusesScalesOutsideOneToFourAndSidesItCannotHold) {
  TBitmap b(10, 10);
  for (double scale : {0.5, 4.5, 0.0})
    EXPECT_THROW(b.SetScale(scale), EInvalidGraphic) << scale;
  // After three refused scales the bitmap must still have its old scale and size.
  EXPECT_EQ(b.Scale(), 1.0);
  EXPECT_EQ(b.DeviceWidth(), 10);
  // One pixel more than half the limit fits at scale 1, but doubled it passes the limit.
  TBitmap wide(TBitmap::kMaxBitmapSide / 2 + 1, 1);
  EXPECT_THROW(wide.SetScale(2.0), EInvalidGraphic);
  // A new scale clears the picture; the logical size stays.
  b.Canvas().SetPixel(1, 1, clRed);
  b.SetScale(1.5);
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.DeviceWidth(), 15);
  EXPECT_EQ(b.Pixel(1, 1), clWhite);
}

}  // namespace
}  // namespace ui
