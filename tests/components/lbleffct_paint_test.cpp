/*
 * Checks the pixels an effect label paints, by drawing the same caption independently and
 * comparing the two bitmaps. An unrotated label draws its caption three times, as shadow,
 * highlight and face, each at its own offset; a rotated one draws them at a turned origin on an
 * outlined polygon. The fixture's Shown runs a paint cycle and copies the label's area from the
 * form's image, Expected builds the reference from a list of passes, and Differences reports where
 * they part. Further tests cover the 255-byte limit, the rotation arithmetic, and the fonts left
 * behind after painting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "labels/LblEffct.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_fixture.h"

namespace {

using namespace labels;
using LabelTest = uitest::UiTest;
using ui::TColor;
using ui::testing::InkOf;

// Each pass in a colour of its own, on an opaque background of another.
constexpr TColor kFormColour = ui::clWhite;
constexpr TColor kBackground = ui::clSilver;
constexpr TColor kShadow = ui::clRed;
constexpr TColor kHighlight = ui::clLime;
constexpr TColor kFace = ui::clBlue;
constexpr int kLeft = 20;
constexpr int kTop = 20;

// Where a pass of the caption should land, in label pixels.
struct Pass {
  // In a list of passes the order is the drawing order, so a later pass covers an earlier one
  // where they overlap.
  TColor colour;
  int x;
  int y;
};

// How many pixels differ, and the first of them.
std::string Differences(const ui::TBitmap& actual, const ui::TBitmap& expected) {
  // Walks the expected bitmap row by row, so the reported pixel is the leftmost of the topmost
  // differing row. Sizes are not compared; Shown and Expected both take theirs from the label. An
  // empty result means equal, which lets a failed EXPECT_EQ against "" print the details.
  int count = 0;
  std::string first;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      if (actual.Pixel(x, y) == expected.Pixel(x, y)) continue;
      if (count++ == 0) {
        first = " first at (" + std::to_string(x) + ", " + std::to_string(y) +
                "): " + ui::ColorToString(actual.Pixel(x, y)) + " instead of " +
                ui::ColorToString(expected.Pixel(x, y));
      }
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ;" + first;
}

class EffectPainting : public LabelTest {
 protected:
  EffectPainting() {
    form = ShownForm(400, 200, kFormColour);
    label = new TLabelEffect(form);
    label->SetParent(form);
    label->SetLeft(kLeft);
    label->SetTop(kTop);
    // An opaque label fills its own background, which keeps it apart from the form's white.
    label->SetTransparent(false);
    label->SetColor(kBackground);
    label->Font().SetName("Arial");
    label->Font().SetHeight(-24);
    label->Font().SetStyle({ui::fsBold});
    label->SetColourShadow(kShadow);
    label->SetColourHighlight(kHighlight);
    // After the colours: the custom scheme they select sets the font's colour.
    label->Font().SetColor(kFace);
    // AutoSize is still on, so the label takes the size of "HI" in the font set above. Tests that
    // need room turn it off first.
    label->SetCaption("HI");
  }

  // The label's pixels as the form shows them after a paint cycle.
  ui::TBitmap& Shown() {
    // Pending repaints happen here; without it the form's image would still show the label as it
    // was before the last setters.
    App().ProcessMessages();
    shown.SetSize(label->Width(), label->Height());
    for (int y = 0; y < label->Height(); ++y)
      for (int x = 0; x < label->Width(); ++x)
        shown.Canvas().SetPixel(x, y, form->Image().Pixel(kLeft + x, kTop + y));
    // The result refers to a member that the next call overwrites. Expected fills a different one,
    // so both calls can stand in one comparison.
    return shown;
  }

  // The caption drawn straight onto a bitmap of the label's size, pass by pass, as an
  // unrotated effect label should draw it.
  ui::TBitmap& Expected(TColor background, const std::vector<Pass>& passes,
                        unsigned flags = ui::DT_WORDBREAK | ui::DT_EXPANDTABS,
                        const std::string& text = {}) {
    expected.SetSize(label->Width(), label->Height());
    ui::TCanvas& canvas = expected.Canvas();
    canvas.Brush().SetColor(background);
    canvas.Brush().SetStyle(ui::bsSolid);
    canvas.FillRect(label->ClientRect());
    // With a clear brush the text leaves the pixels between its strokes alone. A solid one would
    // wipe out the passes drawn before.
    canvas.Brush().SetStyle(ui::bsClear);
    canvas.Font().Assign(label->Font());
    const std::string& caption = text.empty() ? label->Caption() : text;
    for (const Pass& pass : passes) {
      canvas.Font().SetColor(pass.colour);
      // Each pass starts again from the client rectangle and moves it without resizing it, so
      // lines break and align alike in all passes and only the position differs.
      ui::TRect rect = label->ClientRect();
      ui::OffsetRect(rect, pass.x, pass.y);
      ui::DrawTextA(canvas.Handle(), caption.c_str(), static_cast<int>(caption.size()), &rect,
                    flags);
    }
    return expected;
  }

  ui::TForm* form;
  TLabelEffect* label;
  ui::TBitmap shown;
  ui::TBitmap expected;
};

// The highlight lies one pixel up and left of the face, the shadow one pixel down and right. A
// common shift of 1 keeps the highlight inside the label: (-1, -1), (0, 0) and (1, 1) become (0,
// 0), (1, 1) and (2, 2).
TEST_F(EffectPainting, TheDefaultEffectPutsHighlightFaceAndShadowOnADiagonal) {
  // AutoSize: exactly as large as the text, so part of the face and shadow is cut off.
  ui::TCanvas measure;
  measure.Font().Assign(label->Font());
  EXPECT_EQ(label->Width(), measure.TextWidth("HI"));
  EXPECT_EQ(label->Height(), measure.TextHeight("HI"));

  const ui::TBitmap& pixels = Shown();
  EXPECT_EQ(Differences(pixels, Expected(kBackground,
                                         {{kShadow, 2, 2}, {kHighlight, 0, 0}, {kFace, 1, 1}})),
            "");
  // The same, read as landmarks: the highlight shows one pixel above and left of the
  // face, the shadow one pixel below and right of it.
  ui::TRect face = InkOf(pixels, kFace);
  ui::TRect highlight = InkOf(pixels, kHighlight);
  ui::TRect shadow = InkOf(pixels, kShadow);
  // Without any face pixels the landmark comparisons below would mean nothing, so the test stops
  // here.
  ASSERT_FALSE(face.IsEmpty());
  EXPECT_EQ(highlight.Left, face.Left - 1);
  EXPECT_EQ(highlight.Top, face.Top - 1);
  EXPECT_EQ(shadow.Right, face.Right + 1);
  EXPECT_EQ(shadow.Bottom, face.Bottom + 1);
}

struct PaintCase {
  std::string name;
  std::function<void(TLabelEffect&)> setup;
  // The face must come last: the test takes the final entry as the pass that hides the others at
  // its offset.
  std::vector<Pass> passes;  // where each pass lands, in drawing order
  unsigned flags = ui::DT_WORDBREAK | ui::DT_EXPANDTABS;
};

void PrintTo(const PaintCase& c, std::ostream* os) {
  *os << c.name;
}

class EffectPasses : public EffectPainting, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(EffectPasses, LandWhereTheirOffsetsAndTheCommonShiftPutThem) {
  // A fixed size leaves room for the larger offsets, such as (13, 10), and keeps the setup from
  // resizing the label.
  label->SetAutoSize(false);
  label->SetBounds(kLeft, kTop, 120, 60);
  GetParam().setup(*label);
  EXPECT_EQ(Differences(Shown(), Expected(kBackground, GetParam().passes, GetParam().flags)), "");
  // A pass that falls under a later one shows nowhere.
  for (TColor colour : {kShadow, kHighlight}) {
    // The same glyphs at the same offset as the face are hidden completely. At any other offset
    // some of the colour must show, so a pass that was never drawn is caught as well.
    bool covered = std::ranges::any_of(GetParam().passes, [&](const Pass& p) {
      return p.colour == colour && p.x == GetParam().passes.back().x &&
             p.y == GetParam().passes.back().y;
    });
    EXPECT_EQ(InkOf(shown, colour).IsEmpty(), covered) << ui::ColorToString(colour);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EffectPasses,
                         ::testing::Values(
                             // The face moves down by 2 although no pass points up.
                             PaintCase{"HighlightLeftShadowNone",
                                       [](TLabelEffect& l) {
                                         // Left by 2 is (-2, 0) and no direction is (0, 0). The
                                         // shift of 2 is added to both x and y, giving (0, 2) for
                                         // the highlight and (2, 2) for shadow and face.
                                         l.SetDirectionHighlight(edLeft);
                                         l.SetDepthHighlight(2);
                                         l.SetDirectionShadow(edNone);
                                       },
                                       {{kShadow, 2, 2}, {kHighlight, 0, 2}, {kFace, 2, 2}}},
                             PaintCase{"ShadowUpTenHighlightRightThree",
                                       [](TLabelEffect& l) {
                                         // Up by 10 is (0, -10) and right by 3 is (3, 0). The
                                         // shift of 10 on both axes gives (10, 0), (13, 10) and,
                                         // for the face, (10, 10).
                                         l.SetDirectionShadow(edUp);
                                         l.SetDepthShadow(10);
                                         l.SetDirectionHighlight(edRight);
                                         l.SetDepthHighlight(3);
                                       },
                                       {{kShadow, 10, 0}, {kHighlight, 13, 10}, {kFace, 10, 10}}},
                             PaintCase{"BothDepthsZeroShowOnlyTheFace",
                                       [](TLabelEffect& l) {
                                         // With no depth there is no shift either; the three
                                         // passes coincide and the face, drawn last, covers the
                                         // other two.
                                         l.SetDepthShadow(0);
                                         l.SetDepthHighlight(0);
                                       },
                                       {{kShadow, 0, 0}, {kHighlight, 0, 0}, {kFace, 0, 0}}},
                             PaintCase{"Sunken",
                                       [](TLabelEffect& l) { l.SetEffectStyle(esSunken); },
                                       {{kShadow, 0, 0}, {kHighlight, 2, 2}, {kFace, 1, 1}}},
                             PaintCase{"RightJustified",
                                       [](TLabelEffect& l) { l.SetAlignment(ui::taRightJustify); },
                                       {{kShadow, 2, 2}, {kHighlight, 0, 0}, {kFace, 1, 1}},
                                       ui::DT_RIGHT | ui::DT_WORDBREAK | ui::DT_EXPANDTABS},
                             PaintCase{"Centred",
                                       [](TLabelEffect& l) { l.SetAlignment(ui::taCenter); },
                                       {{kShadow, 2, 2}, {kHighlight, 0, 0}, {kFace, 1, 1}},
                                       ui::DT_CENTER | ui::DT_WORDBREAK | ui::DT_EXPANDTABS},
                             // WordWrap, ShowAccelChar and Enabled do not reach the passes.
                             PaintCase{"WordsBreakAndAmpersandsPrefixWhateverTheLabelSays",
                                       [](TLabelEffect& l) {
                                         // The default flags lack DT_NOPREFIX, so the reference
                                         // drawing takes the ampersand as a prefix that underlines
                                         // the W, and DT_EXPANDTABS expands the tab.
                                         l.SetCaption("&Wide words\tbreak");
                                         l.SetWordWrap(false);
                                         l.SetShowAccelChar(false);
                                         l.SetEnabled(false);
                                       },
                                       {{kShadow, 2, 2}, {kHighlight, 0, 0}, {kFace, 1, 1}}}),
                         [](const ::testing::TestParamInfo<PaintCase>& info) {
                           return info.param.name;
                         });

TEST_F(EffectPainting, ATransparentLabelLeavesItsBackgroundAlone) {
  label->SetTransparent(true);
  // The reference is filled with the form's colour, which is what must show between the strokes
  // when the label paints no background.
  EXPECT_EQ(Differences(Shown(), Expected(kFormColour,
                                          {{kShadow, 2, 2}, {kHighlight, 0, 0}, {kFace, 1, 1}})),
            "");
  label->SetCaption("");
  // Fixed bounds give the label an area to look at even though its caption is empty.
  label->SetAutoSize(false);
  label->SetBounds(kLeft, kTop, 30, 20);
  EXPECT_EQ(InkOf(Shown(), kFormColour), ui::Rect(0, 0, 30, 20));
}

TEST_F(EffectPainting, AnOpaqueLabelWithoutACaptionStillPaintsItsBackground) {
  label->SetCaption("");
  label->SetAutoSize(false);
  label->SetBounds(kLeft, kTop, 30, 20);
  EXPECT_EQ(InkOf(Shown(), kBackground), ui::Rect(0, 0, 30, 20));
}

TEST_F(EffectPainting, TheUnrotatedPassesDrawAtMost255BytesAndNeverHalfACharacter) {
  label->SetAutoSize(false);
  label->SetBounds(kLeft, kTop, 360, 160);
  label->Font().SetHeight(-8);
  // This style puts the three passes on the same spot, so the comparison depends on the text
  // alone.
  label->SetEffectStyle(esNone);
  // Lines of 15 characters and a line break: the 255th byte ends a line.
  std::string lines;
  for (int i = 0; i < 15; ++i)
    lines += std::string(15, 'i') + "\n";
  // 15 lines of 15 letters and a line break are 15 x 16 = 240 bytes; 15 more letters make exactly
  // 255.
  ASSERT_EQ(lines.size(), 240u);
  const std::string first255 = lines + std::string(15, 'H');
  const std::vector<Pass> inPlace{{kShadow, 0, 0}, {kHighlight, 0, 0}, {kFace, 0, 0}};
  label->SetCaption(first255 + "WW");
  EXPECT_EQ(Differences(Shown(), Expected(kBackground, inPlace, 0x50, first255)), "");
  // The counter-check: the two bytes past the limit would be visible if drawn, so the match above
  // proves that they were cut.
  EXPECT_NE(Differences(shown, Expected(kBackground, inPlace, 0x50, first255 + "WW")), "");

  // A two-byte character across the 255th byte is left out whole.
  const std::string first254 = lines + std::string(14, 'H');
  // 240 + 14 = 254 bytes, then a character of two bytes in UTF-8. A plain cut at 255 would keep
  // its first byte alone, so the text must end at 254.
  label->SetCaption(first254 + "\xC3\x89");
  EXPECT_EQ(Differences(Shown(), Expected(kBackground, inPlace, 0x50, first254)), "");
}

TEST(RotatedGeometry, TurnsTheTextBoxAndItsBackgroundAboutHalf) {
  struct Case {
    int angle;
    ui::TPoint origin;
    std::array<ui::TPoint, 4> background;
  };
  // W = 40, H = 13, Half = 26; the background is 47 x 18.
  const Case cases[] = {
      {0, {6, 20}, {{{3, 17}, {49, 17}, {49, 35}, {3, 35}}}},
      {90, {20, 46}, {{{17, 49}, {17, 3}, {35, 3}, {35, 49}}}},
      {180, {46, 32}, {{{49, 35}, {3, 35}, {3, 17}, {49, 17}}}},
      // -6.5 and the tiny negative cosine's terms truncate toward zero.
      {270, {32, 6}, {{{35, 3}, {35, 49}, {17, 49}, {17, 3}}}},
      // 14.14 and 4.59 truncate to 14 and 4; 16.6 and 6.36 to 16 and 6.
      {45, {8, 36}, {{{4, 36}, {36, 4}, {48, 16}, {16, 48}}}},
  };
  for (const Case& c : cases) {
    TLabelEffect label(nullptr);
    label.SetAngle(static_cast<TAngleRange>(c.angle));
    // Sine and cosine come from the label, so the rounding errors it really paints with, such as
    // the tiny cosine at 270, are part of the test.
    TRotatedGeometry g = RotatedGeometry(26, 40, 13, label.CosAngle(), label.SinAngle());
    EXPECT_EQ(g.origin, c.origin) << c.angle;
    EXPECT_EQ(g.background, c.background) << c.angle;
  }
}

class RotatedPainting : public EffectPainting, public ::testing::WithParamInterface<int> {};

TEST_P(RotatedPainting, DrawsTheTurnedCaptionOnItsOutlinedBackground) {
  const int angle = GetParam();
  label->SetAutoSize(false);
  label->SetBounds(kLeft, kTop, 120, 120);
  label->SetCaption("Hello");
  label->SetAngle(static_cast<TAngleRange>(angle));

  ui::TCanvas measure;
  measure.Font().Assign(label->Font());
  // Half the width of the caption with three spaces appended; it must be worked out as the label
  // does it, or the whole drawing shifts.
  const int half = measure.TextWidth("Hello   ") / 2;
  const ui::TSize text = measure.TextExtent("Hello");
  const TRotatedGeometry g =
      RotatedGeometry(half, text.cx, text.cy, label->CosAngle(), label->SinAngle());
  const ui::TBitmap& pixels = Shown();

  // The pen outlines the polygon, the brush fills it, nothing is painted beyond it.
  ui::TRect outline{1000, 1000, -1000, -1000};
  // At a quarter turn the polygon is an upright rectangle, so its corners give the exact extent of
  // the outline. The 1 is added because the corner pixels are themselves painted while a
  // rectangle's right and bottom are exclusive.
  for (ui::TPoint p : g.background) {
    EXPECT_EQ(pixels.Pixel(p.X, p.Y), ui::clBlack) << p.X << ", " << p.Y;
    outline = {std::min(outline.Left, p.X), std::min(outline.Top, p.Y),
               std::max(outline.Right, p.X + 1), std::max(outline.Bottom, p.Y + 1)};
  }
  EXPECT_EQ(InkOf(pixels, ui::clBlack), outline);
  // The fill lies within the outline, one pixel smaller on each side.
  EXPECT_EQ(InkOf(pixels, kBackground),
            ui::Rect(outline.Left + 1, outline.Top + 1, outline.Right - 1, outline.Bottom - 1));
  // Rotated, even an opaque label leaves its corners to the form: the polygon is the whole
  // background.
  EXPECT_EQ(pixels.Pixel(0, 0), ui::ColorToRGB(kFormColour));

  // The passes at the turned origin: highlight there, face and shadow one and two pixels
  // right and down of it.
  expected.SetSize(label->Width(), label->Height());
  ui::TCanvas& canvas = expected.Canvas();
  canvas.Brush().SetColor(kFormColour);
  canvas.FillRect(label->ClientRect());
  canvas.Brush().SetColor(kBackground);
  canvas.Polygon(g.background);
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.Font().Assign(label->Font());
  ui::LOGFONTA turned;
  // 60 is the size of a LOGFONTA: five 4-byte fields, eight single bytes and a 32-byte face name.
  ASSERT_EQ(ui::GetObjectA(canvas.Font().Handle(), sizeof turned, &turned), 60);
  // Escapement is in tenths of a degree, so 90 degrees is 900.
  turned.lfEscapement = angle * 10;
  canvas.Font().SetHandle(ui::CreateFontIndirectA(&turned));
  for (Pass pass : {Pass{kShadow, 2, 2}, Pass{kHighlight, 0, 0}, Pass{kFace, 1, 1}}) {
    canvas.Font().SetColor(pass.colour);
    canvas.TextOut(g.origin.X + pass.x, g.origin.Y + pass.y, "Hello");
  }
  EXPECT_EQ(Differences(pixels, expected), "");
  ui::TRect face = InkOf(pixels, kFace);
  EXPECT_GT(face.Height(), face.Width());  // it runs along y

  // The canvas is left with an unrotated copy of the turned font.
  ui::LOGFONTA after;
  ASSERT_EQ(ui::GetObjectA(label->Canvas().Font().Handle(), sizeof after, &after), 60);
  EXPECT_EQ(after.lfEscapement, 0);
  // Marks the font as the one made for rotated painting; an ordinary paint leaves the default
  // precision, which the last test relies on.
  EXPECT_EQ(after.lfOutPrecision, ui::OUT_TT_ONLY_PRECIS);
  EXPECT_EQ(label->Canvas().Font().Name(), "Arial");
  EXPECT_EQ(label->Canvas().Font().Color(), kFace);
  EXPECT_EQ(label->Canvas().Brush().Style(), ui::bsClear);
}

// Other angles would slant the polygon's edges, and the rectangle checks on outline and fill would
// no longer hold.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, RotatedPainting, ::testing::Values(90, 270));

TEST_F(EffectPainting, RotatedPaintsLeaveNoFontHandleBehind) {
  label->SetAngle(30);
  // Painted once before counting, so that handles created on first use and then kept are not taken
  // for a leak.
  Shown();
  const int handles = ui::LiveFontHandleCount();
  for (int i = 0; i < 5; ++i) {
    // Without it nothing would be pending and Shown would copy the old image without painting
    // again.
    label->Invalidate();
    Shown();
  }
  EXPECT_EQ(ui::LiveFontHandleCount(), handles);
}

TEST_F(EffectPainting, AnUnrotatedPaintAfterARotatedOneDrawsInTheLabelsOwnFont) {
  label->SetAngle(90);
  Shown();
  // The rotated paint left its own font on the canvas; this one must put the label's font back
  // before it measures or draws.
  label->SetAngle(0);
  EXPECT_EQ(Differences(Shown(), Expected(kBackground,
                                          {{kShadow, 2, 2}, {kHighlight, 0, 0}, {kFace, 1, 1}})),
            "");
  ui::LOGFONTA used;
  ASSERT_EQ(ui::GetObjectA(label->Canvas().Font().Handle(), sizeof used, &used), 60);
  // The pixels alone might agree in either font, so the precision shows which one was used.
  EXPECT_EQ(used.lfOutPrecision, ui::OUT_DEFAULT_PRECIS);
}

}  // namespace
