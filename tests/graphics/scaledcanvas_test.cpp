// Drawing on a bitmap with a scale: geometry, single pixels, dotted frames and bitmaps come
// out as the picture at scale 1 with each logical pixel a block of whole pixels, at 1.25
// and 1.5 as at 2; text is drawn anew at the finer resolution, not enlarged. A bitmap that
// holds part of a picture has each of its pixels as a bitmap of the whole clipped to it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/devicepixels.h"
#include "graphics/gdi.h"
#include "graphics/graphics.h"
#include "tests/support/pixels.h"

namespace ui {
namespace {

// Runs a table of small drawings on pairs of bitmaps and compares the results pixel by pixel.
// ScaledDrawing sets a scaled bitmap against the same drawing at scale 1. PartDrawing sets a
// bitmap holding only a part against a whole one at the same scale, clipped to that part. Both
// read the device pixels through View() and use DeviceEdge to go from logical to device positions.
// The plain tests after them cover parts as sources, the limits on bounds and scales, and text,
// which cannot be compared in blocks.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A 4 x 3 picture with a fuchsia pixel meant to stay out.
void PaintGlyph(TBitmap& glyph) {
  glyph.SetSize(4, 3);
  // Each row is the one above moved one pixel to the left, so a copy that is off by a row or a
  // column shows. Fuchsia falls where x + y is 2: at (2, 0), (1, 1) and (0, 2).
  const TColor colours[] = {clRed, clNavy, clFuchsia, clGreen};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      glyph.Canvas().SetPixel(x, y, colours[(x + y) % 4]);
}

// The same draw function runs on every canvas under comparison, in logical coordinates, so it must
// not depend on the scale. The name becomes part of a test name and may hold only letters, digits
// and underscores.
struct Drawing {
  const char* name;
  std::function<void(TCanvas&, const TBitmap& glyph)> draw;
};

// GoogleTest finds this by argument lookup and prints the name where it would otherwise dump the
// object's bytes.
void PrintTo(const Drawing& d, std::ostream* os) {
  *os << d.name;
}

const Drawing kDrawings[] = {
    {"FillRect",
     [](TCanvas& c, const TBitmap&) {
       c.Brush().SetColor(clRed);
       c.FillRect(Rect(3, 5, 17, 22));
       // The shared edge at 17 lies at 21.25 device pixels at scale 1.25 and at 25.5 at 1.5, so
       // both rectangles have to round it the same way.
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
       // A slanted line: its steps must be those of scale 1 made larger, not a finer staircase.
       c.MoveTo(3, 14);
       c.LineTo(30, 27);
       // Straight ones both ways, each leaving out its end.
       c.Pen().SetColor(clRed);
       c.MoveTo(25, 3);
       c.LineTo(36, 3);
       c.LineTo(36, 20);
       c.LineTo(24, 20);
       c.LineTo(24, 4);
       // The dots have to follow logical pixels too; a pattern counted in device pixels would
       // differ from the picture at scale 1.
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
       // Source and target are both 4 x 3, so nothing is stretched and only the colour key sets
       // this apart from the plain Draw above.
       c.BrushCopy(Rect(20, 10, 24, 13), glyph, Rect(0, 0, 4, 3), clFuchsia);
     }},
    {"OriginAndClip",
     [](TCanvas& c, const TBitmap&) {
       c.SetOrigin(Point(5, 7));
       c.SetClipRect(Rect(6, 8, 21, 19));
       c.Brush().SetColor(clTeal);
       // The fill reaches past the clip on every side, so the clip alone decides where the teal
       // ends.
       c.FillRect(Rect(0, 0, 30, 30));
       c.SetPixel(2, 2, clYellow);  // outside the clip
     }},
};

class ScaledDrawing : public ::testing::TestWithParam<std::tuple<Drawing, double>> {};

// Each device pixel is traced back to the logical pixel it belongs to and must have that pixel's
// colour: at scale 2, device pixel (7, 9) is compared with (3, 4) of the picture at scale 1.
TEST_P(ScaledDrawing, IsThePictureAtScaleOneInBlocksOfWholePixels) {
  const auto& [drawing, scale] = GetParam();
  TBitmap glyph;
  PaintGlyph(glyph);
  TBitmap one(kWidth, kHeight);
  drawing.draw(one.Canvas(), glyph);
  TBitmap scaled;
  // The scale is set before anything is drawn, because a new scale clears the picture.
  scaled.SetScale(scale);
  scaled.SetSize(kWidth, kHeight);
  drawing.draw(scaled.Canvas(), glyph);

  // A wrong size ends the test here, since the loop below would otherwise look up logical pixels
  // the small picture does not have.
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
      // The view keeps red in bits 16 to 23, while a TColor has it in the lowest byte; RGB puts
      // the channels in TColor's order, and the top byte is ignored.
      const TColor actual = RGB(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                static_cast<int>(p & 0xFF));
      if (actual == expected) continue;
      // Only the first difference is described, so a shifted drawing gives one message instead of
      // thousands.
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
                           // A test name may not contain a point, so the scale is written in
                           // hundredths: FillRect at 1.25 becomes FillRectAt125.
                           const double scale = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "At" +
                                  std::to_string(static_cast<int>(scale * 100));
                         });

// Kept out of kDrawings because text at a finer scale is not the small picture in blocks; these
// are only compared between bitmaps of the same scale.
const Drawing kTexts[] = {
    {"Text",
     [](TCanvas& c, const TBitmap&) {
       c.Font().SetHeight(-13);
       c.TextOut(2, 3, "Agy Wq");
       c.Font().SetStyle(TFontStyles{fsUnderline, fsItalic});
       c.Font().SetColor(clNavy);
       c.TextOut(5, 15, "j&fW");
     }},
    {"Polygon",
     [](TCanvas& c, const TBitmap&) {
       c.Brush().SetColor(clGreen);
       c.Polygon({Point(1, 2), Point(37, 7), Point(20, 28), Point(4, 22)});
     }},
};

std::vector<Drawing> PartDrawings() {
  std::vector<Drawing> all(std::begin(kDrawings), std::end(kDrawings));
  all.insert(all.end(), std::begin(kTexts), std::end(kTexts));
  return all;
}

// Parts of the 40 x 30 picture, their edges through what is drawn: each a block of its own.
const TRect kParts[] = {Rect(0, 0, kWidth, kHeight), Rect(1, 1, 2, 2),
                        Rect(3, 4, 17, 21),          Rect(17, 9, kWidth, kHeight),
                        Rect(5, 0, 6, kHeight),      Rect(0, 13, kWidth, 14),
                        Rect(7, 3, 30, 26)};

class PartDrawing : public ::testing::TestWithParam<std::tuple<Drawing, double>> {};

// The drawing gets the same coordinates on both bitmaps, and only pixels inside the part are
// compared. A drawing that sets a clip of its own therefore does no harm to the comparison.
TEST_P(PartDrawing, GivesEachPixelOfThePartAsTheWholePictureClippedToItHasIt) {
  const auto& [drawing, scale] = GetParam();
  TBitmap glyph;
  PaintGlyph(glyph);
  // Both views have the same pixel layout, so the raw values are compared without turning them
  // into TColor; the mask drops the top byte.
  auto pixel = [](const platform::ImageView& view, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(
               reinterpret_cast<const unsigned char*>(view.pixels) +
               std::ptrdiff_t{y} * view.stride)[x] &
           0xFFFFFFu;
  };
  for (const TRect& bounds : kParts) {
    // A cut polygon may lose or gain a pixel along its edges: the whole is cut there too.
    TBitmap whole;
    whole.SetScale(scale);
    whole.SetSize(kWidth, kHeight);
    whole.Canvas().SetClipRect(bounds);
    drawing.draw(whole.Canvas(), glyph);
    const platform::ImageView all = whole.View();
    TBitmap part;
    part.SetScale(scale);
    part.SetBoundsRect(bounds);
    drawing.draw(part.Canvas(), glyph);
    EXPECT_EQ(part.BoundsRect(), bounds);
    // The part's size is the difference of its rounded edges, not its own width scaled. At 1.25
    // the part from 1 to 2 has edges at 1.25 and 2.5, and it must cover just the device pixels
    // that the whole picture gives that column.
    const int left = DeviceEdge(bounds.Left, scale);
    const int top = DeviceEdge(bounds.Top, scale);
    const platform::ImageView view = part.View();
    ASSERT_EQ(view.width, DeviceEdge(bounds.Right, scale) - left);
    ASSERT_EQ(view.height, DeviceEdge(bounds.Bottom, scale) - top);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        if (pixel(view, x, y) == pixel(all, left + x, top + y)) continue;
        if (wrong++ == 0)
          first = "(" + std::to_string(left + x) + ", " + std::to_string(top + y) + ")";
      }
    }
    EXPECT_EQ(wrong, 0) << "part (" << bounds.Left << ", " << bounds.Top << ", " << bounds.Right
                        << ", " << bounds.Bottom << "), first at " << first;
    // The part's logical pixels read as the picture's; outside it there are none.
    EXPECT_EQ(part.Pixel(bounds.Left, bounds.Top), whole.Pixel(bounds.Left, bounds.Top));
    // A pixel outside the part reads as -1, which is no colour. For parts that start at 0 this
    // asks for column -1.
    EXPECT_EQ(part.Pixel(bounds.Left - 1, bounds.Top), -1);
    // Right is exclusive, so this is the first column past the part.
    EXPECT_EQ(part.Pixel(bounds.Right, bounds.Bottom - 1), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PartDrawing,
                         ::testing::Combine(::testing::ValuesIn(PartDrawings()),
                                            ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0)),
                         [](const auto& info) {
                           const double scale = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "At" +
                                  std::to_string(static_cast<int>(scale * 100));
                         });

TEST(PartBitmap, DrawsOnOtherBitmapsFromItsPlaceInThePicture) {
  // At one scale whole pixels are copied; from 1.5 to 1 each logical pixel is.
  for (double scale : {1.0, 1.5}) {
    TBitmap part;
    part.SetScale(scale);
    part.SetBoundsRect(Rect(10, 20, 14, 23));
    for (int y = 20; y < 23; ++y)
      for (int x = 10; x < 14; ++x)
        part.Canvas().SetPixel(x, y, (x + y) % 2 == 0 ? clRed : clBlue);
    for (bool keyed : {false, true}) {
      TBitmap target(8, 6);
      if (keyed) {
        // The source rectangle is given in the picture's coordinates, not counted from the part's
        // corner. No pixel is green, so the key leaves nothing out.
        target.Canvas().BrushCopy(Rect(1, 2, 5, 5), part, Rect(10, 20, 14, 23), clGreen);
      } else {
        // Draw places the origin of the whole picture, so the part's corner (10, 20) lands at (1,
        // 2).
        target.Canvas().Draw(1 - 10, 2 - 20, part);
      }
      // The part's corner adds 10 + 20 = 30 to x + y, an even number, so the same parity test
      // gives the colours here.
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
          EXPECT_EQ(target.Pixel(1 + x, 2 + y), (x + y) % 2 == 0 ? clRed : clBlue)
              << scale << (keyed ? " keyed" : " plain") << " at " << x << ", " << y;
      EXPECT_EQ(target.Pixel(0, 2), clWhite);
    }
  }
}

TEST(PartBitmap, RefusesPartsOutsideWhatABitmapCanHold) {
  TBitmap part;
  // In turn: a negative side, a bottom above the top, a right before the left, and a right edge
  // one past the limit.
  for (const TRect& bounds : {Rect(-1, 0, 4, 4), Rect(0, 5, 4, 4), Rect(5, 0, 4, 4),
                              Rect(0, 0, TBitmap::kMaxBitmapSide + 1, 4)})
    EXPECT_THROW(part.SetBoundsRect(bounds), EInvalidGraphic);
  EXPECT_TRUE(part.Empty());
  // Bounds may touch the limit, and only the part's own two columns take up device pixels.
  part.SetBoundsRect(Rect(TBitmap::kMaxBitmapSide - 2, 0, TBitmap::kMaxBitmapSide, 2));
  EXPECT_EQ(part.DeviceWidth(), 2);
  // A new part is a new, white picture; the same again keeps what is drawn.
  part.Canvas().SetPixel(TBitmap::kMaxBitmapSide - 1, 1, clRed);
  part.SetBoundsRect(part.BoundsRect());
  EXPECT_EQ(part.Pixel(TBitmap::kMaxBitmapSide - 1, 1), clRed);
  // The size is unchanged but the place moves one to the left. The pixel checked next sits at (1,
  // 1) within the part, just where the red one was, so a picture kept by mistake would show.
  part.SetBoundsRect(Rect(TBitmap::kMaxBitmapSide - 3, 0, TBitmap::kMaxBitmapSide - 1, 2));
  EXPECT_EQ(part.Pixel(TBitmap::kMaxBitmapSide - 2, 1), clWhite);
}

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
  // Without ink the box would be empty and the check of the place below would mean nothing.
  ASSERT_FALSE(ink.IsEmpty());
  // Not the small picture enlarged: some 2 x 2 block holds more than one shade.
  const platform::ImageView view = twice.View();
  auto at = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(
               reinterpret_cast<const unsigned char*>(view.pixels) +
               std::ptrdiff_t{y} * view.stride)[x] &
           0xFFFFFFu;
  };
  // An enlarged copy of the small picture would leave this at 0, as each 2 x 2 block would have a
  // single shade.
  int mixed = 0;
  int inkOutside = 0;
  for (int y = 0; y < view.height; y += 2) {
    for (int x = 0; x < view.width; x += 2) {
      const std::uint32_t p = at(x, y);
      if (p != at(x + 1, y) || p != at(x, y + 1) || p != at(x + 1, y + 1)) ++mixed;
      // Halving gives the logical pixel, and the box is widened by one on each side because finer
      // glyph edges may reach slightly past the coarse ones.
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
  // A refused scale leaves the bitmap as it was.
  EXPECT_EQ(b.Scale(), 1.0);
  EXPECT_EQ(b.DeviceWidth(), 10);
  // This width fits at scale 1, but doubled it is at least one past the limit.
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
