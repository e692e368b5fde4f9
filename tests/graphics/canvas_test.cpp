/*
 * Paints on a Paper, a small sheet that is white and 40 x 30 unless told otherwise, and reads the
 * result back: At gives one pixel, Count the pixels of a colour, Ink the box around whatever
 * differs from the background. Brush, pen, origin and clip carry over from step to step within a
 * test, so the order of calls matters and the counts add up. Later tests turn to TBitmap's sizes
 * and PNG round trips, to a canvas without a bitmap, and to fonts at the ends of their range.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "graphics/graphics.h"
#include "tests/graphics/paper.h"
#include "tests/support/tempdir.h"

namespace ui {
namespace {

using testing::Paper;

TEST(Canvas, FillRectCoversRightAndBottomExclusive) {
  Paper paper;
  paper.canvas.Brush().SetColor(clRed);
  paper.canvas.FillRect(Rect(2, 3, 7, 9));
  EXPECT_EQ(paper.Count(clRed), 5 * 6);
  EXPECT_EQ(paper.Ink(), Rect(2, 3, 7, 9));

  paper.canvas.FillRect(Rect(20, 20, 15, 25));  // inverted: nothing
  paper.canvas.Brush().SetStyle(bsClear);
  paper.canvas.FillRect(Rect(0, 0, 40, 30));  // clear brush: nothing
  // Still the 5 x 6 = 30 pixels of the first fill, so neither call above painted any red.
  EXPECT_EQ(paper.Count(clRed), 30);

  paper.canvas.Brush().SetStyle(bsSolid);
  paper.canvas.Brush().SetColor(clBtnShadow);  // system colours go through the scheme
  // Column 30 is clear of the red rectangle, so this pixel can only come from this fill.
  paper.canvas.FillRect(Rect(30, 0, 31, 1));
  EXPECT_EQ(paper.At(30, 0), RGB(128, 128, 128));
}

TEST(Canvas, RectangleIsOutlinedInsideWithThePen) {
  Paper paper;
  paper.canvas.Brush().SetColor(clYellow);
  paper.canvas.Rectangle(1, 1, 6, 5);
  for (int x = 1; x < 6; ++x) {
    EXPECT_EQ(paper.At(x, 1), clBlack) << x;
    EXPECT_EQ(paper.At(x, 4), clBlack) << x;
  }
  for (int y = 1; y < 5; ++y) {
    EXPECT_EQ(paper.At(1, y), clBlack) << y;
    EXPECT_EQ(paper.At(5, y), clBlack) << y;
  }
  // The outline takes columns 1 and 5 and rows 1 and 4, since right and bottom are exclusive;
  // columns 2 to 4 by rows 2 and 3 are left for the brush.
  EXPECT_EQ(paper.Count(clYellow), 3 * 2);
  EXPECT_EQ(paper.Ink(), Rect(1, 1, 6, 5));
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
  Paper paper;
  paper.canvas.MoveTo(2, 2);
  paper.canvas.LineTo(8, 2);
  EXPECT_EQ(paper.Ink(), Rect(2, 2, 8, 3));
  EXPECT_EQ(paper.canvas.PenPos(), Point(8, 2));
  paper.canvas.MoveTo(10, 10);
  paper.canvas.LineTo(14, 14);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(paper.At(10 + i, 10 + i), clBlack) << i;
  EXPECT_EQ(paper.At(14, 14), clWhite);
  paper.canvas.Pen().SetStyle(psClear);
  paper.canvas.LineTo(20, 14);
  // Six pixels of the row (columns 2 to 7) and four of the diagonal; the line with the clear pen
  // adds none.
  EXPECT_EQ(paper.Count(clBlack), 10);
}

// Frame3D: one ring covers columns L and R-1 and rows T and B-1; the bottom colour owns the
// top-right and bottom-left corners; each ring moves the rectangle in by one.
TEST(Frame3D, RingColoursAndCornerOwnership) {
  Paper paper(10, 8, clGreen);
  // A width other than 1, so that the check after the two calls shows Frame3D leaving the pen at
  // 1.
  paper.canvas.Pen().SetWidth(3);
  TRect r = Rect(0, 0, 8, 6);
  Frame3D(paper.canvas, r, clBtnHighlight, clBtnShadow, 1);
  Frame3D(paper.canvas, r, clBlack, clBtnFace, 1);
  // Frame3D shrinks r in place, so the second call drew inside the first: 8 x 6 became 6 x 4, then
  // 4 x 2.
  EXPECT_EQ(r, Rect(2, 2, 6, 4));
  EXPECT_EQ(paper.canvas.Pen().Width(), 1);

  const TColor H = RGB(255, 255, 255), S = RGB(128, 128, 128), K = clBlack, F = RGB(192, 192, 192),
               W = clGreen;
  // Columns 8 and 9 and row 6 lie outside the 8 x 6 rectangle and must stay green, as must the 4 x
  // 2 middle that no ring reached.
  const TColor expected[7][10] = {
      {H, H, H, H, H, H, H, S, W, W},  //
      {H, K, K, K, K, K, F, S, W, W},  //
      {H, K, W, W, W, W, F, S, W, W},  //
      {H, K, W, W, W, W, F, S, W, W},  //
      {H, F, F, F, F, F, F, S, W, W},  //
      {S, S, S, S, S, S, S, S, W, W},  //
      {W, W, W, W, W, W, W, W, W, W},
  };
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(paper.At(x, y), expected[y][x]) << x << "," << y;
}

TEST(Frame3D, SeveralRingsInOneCall) {
  Paper paper(8, 8, clGreen);
  TRect r = Rect(0, 0, 8, 8);
  Frame3D(paper.canvas, r, clRed, clBlue, 2);
  EXPECT_EQ(r, Rect(2, 2, 6, 6));
  EXPECT_EQ(paper.At(1, 1), clRed);
  // The second ring spans 1 to 6 both ways, so (6, 1) and (1, 6) are its top-right and bottom-left
  // corners, which belong to the bottom colour.
  EXPECT_EQ(paper.At(6, 1), clBlue);
  EXPECT_EQ(paper.At(1, 6), clBlue);
  EXPECT_EQ(paper.At(2, 2), clGreen);
  // Two rings cover the 8 x 8 sheet except for the 4 x 4 middle: 48 pixels.
  EXPECT_EQ(paper.Count(clRed) + paper.Count(clBlue), 64 - 16);
}

TEST(Canvas, PolygonIsFilledWithTheBrushAndOutlinedWithThePen) {
  // The rotated background of an effect label at 90 degrees.
  Paper paper(60, 60);
  paper.canvas.Brush().SetColor(clYellow);
  paper.canvas.Polygon({Point(17, 49), Point(17, 3), Point(35, 3), Point(35, 49)});
  // Unlike Rectangle, Polygon draws through its corner points themselves, so column 35 and row 49
  // are inked and the exclusive box ends at 36 and 50.
  EXPECT_EQ(paper.Ink(), Rect(17, 3, 36, 50));
  for (int y = 3; y <= 49; ++y) {
    EXPECT_EQ(paper.At(17, y), clBlack) << y;
    EXPECT_EQ(paper.At(35, y), clBlack) << y;
  }
  for (int x = 17; x <= 35; ++x) {
    EXPECT_EQ(paper.At(x, 3), clBlack) << x;
    EXPECT_EQ(paper.At(x, 49), clBlack) << x;
  }
  // Inside the outline remain columns 18 to 34 and rows 4 to 48.
  EXPECT_EQ(paper.Count(clYellow), 17 * 45);

  Paper triangle(20, 20);
  triangle.canvas.Brush().SetColor(clRed);
  triangle.canvas.Pen().SetColor(clBlue);
  triangle.canvas.Polygon({Point(2, 2), Point(17, 2), Point(2, 17)});
  // The slanted edge runs along x + y = 19: (5, 5) lies inside it, (15, 15) beyond it.
  EXPECT_EQ(triangle.At(5, 5), clRed);
  EXPECT_EQ(triangle.At(15, 15), clWhite);
  EXPECT_EQ(triangle.At(2, 10), clBlue);
  EXPECT_EQ(triangle.Ink(), Rect(2, 2, 18, 18));
}

TEST(Canvas, OriginAndClipConfineAControlsPainting) {
  Paper paper;
  {
    // TCanvasState restores origin and clip at the end of its scope, so the nested one must end
    // before this one for both to return in order.
    TCanvasState keep(paper.canvas);
    paper.canvas.SetOrigin(Point(10, 5));
    paper.canvas.IntersectClipRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(paper.canvas.ClipRect(), Rect(0, 0, 4, 3));
    paper.canvas.Brush().SetColor(clRed);
    // Much larger than the clip; only the 4 x 3 pixels at (10, 5) on the paper may turn red.
    paper.canvas.FillRect(Rect(-5, -5, 20, 20));
    EXPECT_EQ(paper.canvas.Pixel(0, 0), clRed);
    EXPECT_EQ(paper.canvas.Pixel(4, 0), -1);  // outside the clip
    {
      TCanvasState inner(paper.canvas);
      // The origin is set in the paper's coordinates, not added to the one before: (1, 1) lands on
      // (13, 7), inside the clip, while (5, 5) lands on (17, 11), outside it.
      paper.canvas.SetOrigin(Point(12, 6));
      paper.canvas.IntersectClipRect(Rect(0, 0, 100, 100));  // cannot widen the clip
      paper.canvas.SetPixel(5, 5, clBlue);
      paper.canvas.SetPixel(1, 1, clBlue);
    }
    EXPECT_EQ(paper.canvas.Origin(), Point(10, 5));
  }
  EXPECT_EQ(paper.Ink(), Rect(10, 5, 14, 8));
  // The clip's 12 pixels less the one turned blue.
  EXPECT_EQ(paper.Count(clRed), 11);
  EXPECT_EQ(paper.At(13, 7), clBlue);
  EXPECT_EQ(paper.canvas.Origin(), Point(0, 0));
  EXPECT_EQ(paper.canvas.ClipRect(), Rect(0, 0, 40, 30));
  paper.canvas.RestoreState();  // nothing saved: nothing happens
  // A clip larger than the paper is cut down to the paper.
  paper.canvas.SetClipRect(Rect(-10, -10, 100, 100));
  EXPECT_EQ(paper.canvas.ClipRect(), Rect(0, 0, 40, 30));
}

TEST(Canvas, TextTakesTheFontColourOnAClearBrush) {
  Paper paper(80, 20, clBtnFace);
  paper.canvas.Font().SetColor(clNavy);
  paper.canvas.Font().SetStyle({fsBold});
  paper.canvas.Brush().SetStyle(bsClear);
  paper.canvas.TextOut(3, 2, "Hello");
  TSize size = paper.canvas.TextExtent("Hello");
  EXPECT_EQ(size.cy, 13);
  TRect ink = paper.Ink();
  EXPECT_GE(ink.Left, 3);
  EXPECT_GE(ink.Top, 2);
  EXPECT_LE(ink.Right, 3 + size.cx + 1);
  EXPECT_LE(ink.Bottom, 2 + size.cy);
  EXPECT_GT(paper.Count(clNavy), 10);
  // Every inked pixel lies between the background and the text colour.
  for (int y = ink.Top; y < ink.Bottom; ++y) {
    for (int x = ink.Left; x < ink.Right; ++x) {
      TColor c = paper.At(x, y);
      // Blending runs from grey (192, 192, 192) to navy (0, 0, 128): red falls faster than blue,
      // so halfway gives about (96, 96, 160), and blue is never below red.
      EXPECT_LE(GetRValue(c), 192);
      EXPECT_GE(GetBValue(c), GetRValue(c));
    }
  }
}

TEST(Canvas, TextOnASolidBrushFillsItsCell) {
  Paper paper(80, 20);
  paper.canvas.Brush().SetColor(clYellow);
  paper.canvas.TextOut(3, 2, "Hi");
  TSize size = paper.canvas.TextExtent("Hi");
  // The solid brush paints the whole text cell, so the ink is exactly the measured extent and not
  // just the glyphs.
  EXPECT_EQ(paper.Ink(), Rect(3, 2, 3 + size.cx, 2 + size.cy));
  EXPECT_EQ(paper.At(3, 2 + size.cy - 1), clYellow);
}

TEST(Canvas, RotatedTextRunsUpwardFromItsOrigin) {
  Paper paper(60, 120);
  paper.canvas.Font().SetName("Arial");
  paper.canvas.Font().SetHeight(-20);
  TSize upright = paper.canvas.TextExtent("Hello");
  LOGFONTA lf;
  // Fills lf from the current font, so the rotated copy keeps its name and height; 60 is the size
  // of a LOGFONTA. The assertion stops the test before an unfilled lf could be used.
  ASSERT_EQ(GetObjectA(paper.canvas.Font().Handle(), sizeof lf, &lf), 60);
  // In tenths of a degree, counterclockwise: 900 makes the text run straight up.
  lf.lfEscapement = 900;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  paper.canvas.Font().SetHandle(CreateFontIndirectA(&lf));
  EXPECT_EQ(paper.canvas.TextExtent("Hello"), upright);  // along and across the baseline

  paper.canvas.Brush().SetStyle(bsClear);
  paper.canvas.TextOut(20, 110, "Hello");
  TRect ink = paper.Ink();
  // Turned by 90 degrees, the line's height extends right from x = 20 and its width up from y =
  // 110, with a pixel or so of leeway for glyph edges.
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, 20 + upright.cy);
  EXPECT_LE(ink.Bottom, 111);
  EXPECT_GE(ink.Top, 110 - upright.cx - 1);
  EXPECT_GE(ink.Height(), upright.cx - 4);  // it runs along y ...
  EXPECT_LT(ink.Width(), upright.cy);       // ... and is only a line high across
}

TEST(Canvas, FocusRectangleIsDottedAndUndoesItself) {
  Paper paper(10, 6, clBtnFace);
  paper.canvas.DrawFocusRect(Rect(0, 0, 10, 6));
  EXPECT_NE(paper.At(0, 0), RGB(192, 192, 192));
  EXPECT_EQ(paper.At(1, 0), RGB(192, 192, 192));
  EXPECT_NE(paper.At(2, 0), RGB(192, 192, 192));
  EXPECT_EQ(paper.At(5, 3), RGB(192, 192, 192));
  // The same dots inverted a second time give back the background on all 10 x 6 pixels.
  paper.canvas.DrawFocusRect(Rect(0, 0, 10, 6));
  EXPECT_EQ(paper.Count(clBtnFace), 60);
}

TEST(Canvas, BitmapsAreDrawnWholeOrWithOneColourLeftOut) {
  TBitmap glyph(4, 2);
  glyph.Canvas().Brush().SetColor(clOlive);
  glyph.Canvas().FillRect(Rect(0, 0, 4, 2));
  glyph.Canvas().SetPixel(1, 0, clRed);
  glyph.Canvas().SetPixel(3, 1, clMaroon);

  Paper paper(10, 10);
  // The colour left out is read from the glyph's lower-left pixel, olive here. Only red at (1, 0)
  // and maroon at (3, 1) are copied, landing on (3, 2) and (5, 3).
  paper.canvas.BrushCopy(Bounds(2, 2, 4, 2), glyph, Rect(0, 0, 4, 2), glyph.Pixel(0, 1));
  EXPECT_EQ(paper.Ink(), Rect(3, 2, 6, 4));
  EXPECT_EQ(paper.Count(clOlive), 0);
  EXPECT_EQ(paper.At(3, 2), clRed);
  EXPECT_EQ(paper.At(5, 3), clMaroon);

  paper.canvas.BrushCopy(Bounds(2, 6, 2, 2), glyph, Rect(2, 0, 4, 2), clOlive);  // the right half
  EXPECT_EQ(paper.At(3, 7), clMaroon);
  EXPECT_EQ(paper.Count(clMaroon), 2);

  paper.canvas.Draw(8, 8, glyph);  // clipped to the paper
  EXPECT_EQ(paper.At(8, 8), clOlive);
  EXPECT_EQ(paper.At(9, 8), clRed);
  // Only the glyph's left two columns fit: four pixels, one of them red. Draw leaves no colour
  // out, so the olive shows.
  EXPECT_EQ(paper.Count(clOlive), 3);
}

TEST(Bitmap, SizesPixelsAndSnapshots) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.View().pixels, nullptr);
  EXPECT_THROW(bitmap.SetSize(-1, 5), EInvalidGraphic);
  EXPECT_THROW(bitmap.SetSize(5, TBitmap::kMaxBitmapSide + 1), EInvalidGraphic);
  EXPECT_THROW(bitmap.SaveToPNGBytes(), EInvalidGraphic);
  bitmap.Canvas().FillRect(Rect(0, 0, 5, 5));  // no pixels yet: nothing happens

  bitmap.SetSize(7, 5);
  EXPECT_EQ(bitmap.Pixel(6, 4), clWhite);
  EXPECT_EQ(bitmap.Pixel(7, 4), -1);
  bitmap.Canvas().Brush().SetColor(RGB(10, 20, 30));
  bitmap.Canvas().FillRect(Rect(0, 0, 7, 5));
  platform::ImageView view = bitmap.View();
  EXPECT_EQ(view.width, 7);
  EXPECT_EQ(view.height, 5);
  // The stride counts bytes: at least 7 pixels of 4 bytes.
  EXPECT_GE(view.stride, 28);
  // The top byte is masked off, as it carries no colour. Red is the high byte here, whereas a
  // TColor keeps it in the low one.
  EXPECT_EQ(view.pixels[0] & 0xFFFFFFu, 0x0A141Eu);  // 0x..RRGGBB

  std::vector<std::uint8_t> png = bitmap.SaveToPNGBytes();
  TBitmap copy;
  copy.LoadFromPNG(png);
  EXPECT_EQ(copy.Width(), 7);
  EXPECT_EQ(copy.Pixel(3, 3), RGB(10, 20, 30));
  // Twenty bytes end inside the PNG header, right after the width.
  std::vector<std::uint8_t> garbage(png.begin(), png.begin() + 20);
  EXPECT_THROW(copy.LoadFromPNG(garbage), EInvalidGraphic);
  EXPECT_EQ(copy.Width(), 7);  // a failed load changes nothing

  const tests::TempDir dir("graphics_test");
  const std::string file = dir / "saved.png";
  bitmap.SaveToPNG(file);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_THROW(bitmap.SaveToPNG("/nonexistent-folder/x.png"), EFCreateError);

  // A new size starts white and the canvas draws on it at once.
  bitmap.SetSize(9, 9);
  EXPECT_EQ(bitmap.Pixel(3, 3), clWhite);
  // The brush colour set before the resize is still in force.
  bitmap.Canvas().FillRect(Rect(8, 8, 9, 9));
  EXPECT_EQ(bitmap.Pixel(8, 8), RGB(10, 20, 30));
}

TEST(Canvas, OutlivesItsTargetSafelyAndMeasuresWithoutOne) {
  TCanvas canvas;
  EXPECT_EQ(canvas.TextHeight("x"), 13);
  {
    // The bitmap dies before the canvas, which must then have dropped its target; the calls after
    // the scope would otherwise reach a destroyed bitmap.
    TBitmap bitmap(5, 5);
    canvas.SetTarget(&bitmap);
    canvas.FillRect(Rect(0, 0, 5, 5));
  }
  EXPECT_EQ(canvas.Target(), nullptr);
  canvas.FillRect(Rect(0, 0, 5, 5));
  canvas.TextOut(0, 0, "nothing to draw on");
  EXPECT_EQ(canvas.Pixel(0, 0), -1);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(Canvas, AbsurdFontsNeitherCrashNorStopLaterDrawing) {
  testing::Paper paper(20, 20);
  for (int height : {-kCoordLimit, -100000, 1, kCoordLimit}) {
    paper.canvas.Font().SetHeight(height);
    paper.canvas.Brush().SetStyle(bsClear);
    paper.canvas.TextOut(0, 0, "x");
    EXPECT_GT(paper.canvas.TextHeight("x"), 0) << height;
  }
  // Past the range of sizes, a height is refused, and so is a size that would make one.
  for (int height : {std::numeric_limits<int>::min(), -kCoordLimit - 1, kCoordLimit + 1,
                     std::numeric_limits<int>::max()})
    EXPECT_THROW(paper.canvas.Font().SetHeight(height), core::ERangeError) << height;
  EXPECT_THROW(paper.canvas.Font().SetSize(750001), core::ERangeError);
  EXPECT_THROW(paper.canvas.Font().SetSize(std::numeric_limits<int>::min()), core::ERangeError);
  // Size and height have opposite signs: -750000 gives exactly the largest height allowed, while
  // 750001 above went past the other end.
  paper.canvas.Font().SetSize(-750000);
  EXPECT_EQ(paper.canvas.Font().Height(), kCoordLimit);
  // Longer than the 32 bytes a LOGFONTA has for a face name.
  paper.canvas.Font().SetName(std::string(300, 'Q'));
  // The bytes FF and FE cannot occur in valid UTF-8.
  paper.canvas.TextOut(0, 0, "\xFF\xFE broken UTF-8");
  // The loop left the brush clear, which would make the fill below paint nothing.
  paper.canvas.Brush().SetStyle(bsSolid);
  paper.canvas.Brush().SetColor(clRed);
  paper.canvas.FillRect(Rect(5, 5, 6, 6));
  EXPECT_EQ(paper.At(5, 5), clRed);
}

}  // namespace
}  // namespace ui
