/*
 * Checks the bordered label by comparing pixels of the painted form with ring colours from a table
 * and with a reference picture drawn by DrawTextA alone. A test sets properties on the fixture's
 * label, then Painted() runs the pending paint and cuts the label's part out of the form, while
 * Expected() draws the caption with the given rectangle and flags on a plain background. Both
 * pictures are members of the fixture and are overwritten by the next call of the same method.
 * Other tests cover streaming, the fixed size and the number of repaints requested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/streaming.h"
#include "graphics/bitmap.h"
#include "graphics/graphics.h"
#include "labels/Label3dB.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_fixture.h"

namespace {

using labels::TBorderStyle;
using labels::TLabel3DBorder;
using labels::TVerticalAlign;
using enum labels::TBorderStyle;
using enum labels::TVerticalAlign;
using ui::testing::Ink;

// A background no frame colour shares, so every ring pixel tells which colour it is.
constexpr ui::TColor kBackground = ui::clYellow;
// Where the fixture puts the label on the form. Painted() subtracts the same offsets, so a test
// that moves the label elsewhere would read the wrong part of the image.
constexpr int kLeft = 10;
constexpr int kTop = 7;

// System colours such as clBtnShadow are symbolic values, so they must be resolved before they can
// equal a pixel.
ui::TColor Rgb(ui::TColor color) {
  return ui::ColorToRGB(color);
}

std::string Describe(ui::TRect r) {
  return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" +
         std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

// Counts a labelled control that asks to be repainted.
class CountingLabel : public TLabel3DBorder {
 public:
  using TLabel3DBorder::TLabel3DBorder;
  // Counts first and then forwards, so the label still gets painted and picture tests can use the
  // same class.
  void Invalidate() override {
    ++invalidations;
    TLabel3DBorder::Invalidate();
  }
  // The fixture's own setters may already have raised this, so a test sets it to zero before
  // counting.
  int invalidations = 0;
};

class BorderedLabel : public uitest::UiTest {
 protected:
  BorderedLabel() {
    // The form leaves room for the tallest label used here: top 7 plus height 60 ends at 67,
    // within 80.
    form = ShownForm(120, 80);
    label = new CountingLabel(form);
    label->SetParent(form);
    label->SetLeft(kLeft);
    label->SetTop(kTop);
    label->SetColor(kBackground);
  }

  // Paints what is pending and returns the label's part of the form, in its own coordinates.
  const ui::TBitmap& Painted() {
    // Without this the image would still show the state before the test's last setters.
    App().ProcessMessages();
    painted.SetSize(label->Width(), label->Height());
    // The negative offset moves form pixel (10, 7) to (0, 0), and the bitmap's size cuts off what
    // lies right of and below the label.
    painted.Canvas().Draw(-kLeft, -kTop, form->Image());
    return painted;
  }

  // What DrawTextA alone draws of the caption into rect with flags, in the label's font
  // (grey when disabled), on the background.
  const ui::TBitmap& Expected(ui::TRect rect, unsigned flags, ui::TColor background = kBackground) {
    ui::TBitmap& image = expected;
    // The size and font are the label's current ones, so set the label up before asking for the
    // reference.
    image.SetSize(label->Width(), label->Height());
    ui::TCanvas& canvas = image.Canvas();
    canvas.Brush().SetColor(background);
    canvas.Brush().SetStyle(ui::bsSolid);
    canvas.FillRect(ui::Rect(0, 0, image.Width(), image.Height()));
    // A clear brush keeps DrawTextA from filling a box behind the letters, leaving just the
    // background painted above.
    canvas.Brush().SetStyle(ui::bsClear);
    canvas.Font().Assign(label->Font());
    // The grey goes into the canvas's font, so the label's own font keeps its colour.
    if (!label->Enabled()) canvas.Font().SetColor(ui::clGrayText);
    std::string text = label->Caption();
    ui::DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &rect, flags);
    return image;
  }

  // The pixels of area that differ between the two images.
  static int Differences(const ui::TBitmap& a, const ui::TBitmap& b, ui::TRect area) {
    // Right and bottom are exclusive, and an empty or inverted area gives 0. A comparison
    // therefore proves little unless the area is known to hold ink.
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
      for (int x = area.Left; x < area.Right; ++x)
        n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    }
    return n;
  }

  // Inside the rings of every style.
  ui::TRect Interior() const { return ui::Rect(2, 2, label->Width() - 2, label->Height() - 2); }

  ui::TForm* form;
  CountingLabel* label;
  ui::TBitmap painted;
  ui::TBitmap expected;
};

TEST_F(BorderedLabel, StartsFramelessAtTheTopWithAFixedSizeOfItsOwn) {
  EXPECT_EQ(label->BorderStyle(), bsNone);
  EXPECT_EQ(label->VerticalAlign(), vaTop);
  EXPECT_FALSE(label->AutoSize());
  // Later tests rely on this size as plain numbers: 83 and 20 are the last column and row, and (3,
  // 3)-(81, 18) is the caption's box.
  EXPECT_EQ(label->Width(), 84);
  EXPECT_EQ(label->Height(), 21);
  EXPECT_FALSE(label->Transparent());
  EXPECT_TRUE(label->ShowAccelChar());
}

TEST_F(BorderedLabel, IsReadAndWrittenByClassNameWithItsOwnIdentifiers) {
  std::unique_ptr<core::TComponent> read = core::ReadNewComponent(
      "object L: TLabel3DBorder\n"
      "  Left = 4\n  Top = 5\n  Width = 60\n  Height = 30\n"
      "  BorderStyle = bsHeavy\n  VerticalAlign = vaBottom\n  Caption = 'Read'\n"
      "end\n",
      "label.dfm");
  // The cast fails if the class name in the text led to some other component, so it also tests the
  // lookup by name.
  auto* copy = dynamic_cast<TLabel3DBorder*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->BorderStyle(), bsHeavy);
  EXPECT_EQ(copy->VerticalAlign(), vaBottom);
  EXPECT_EQ(copy->Width(), 60);  // the caption does not size it
  EXPECT_EQ(copy->Height(), 30);

  std::string text = core::WriteComponent(*copy);
  EXPECT_NE(text.find("BorderStyle = bsHeavy"), std::string::npos) << text;
  EXPECT_NE(text.find("VerticalAlign = vaBottom"), std::string::npos) << text;
  // Back at their starting values, the two properties must vanish from the written text, which
  // shows that defaults are not stored.
  copy->SetBorderStyle(bsNone);
  copy->SetVerticalAlign(vaTop);
  text = core::WriteComponent(*copy);
  EXPECT_EQ(text.find("BorderStyle"), std::string::npos) << text;
  EXPECT_EQ(text.find("VerticalAlign"), std::string::npos) << text;
}

TEST_F(BorderedLabel, DoesNotPublishTheBaseLabelsSizingOrLayout) {
  for (const char* property : {"AutoSize", "Layout"}) {
    std::string definition =
        std::string("object L: TLabel3DBorder\n  ") + property + " = False\nend\n";
    // The value False is a plausible one for AutoSize, so what the reader must reject is the
    // property itself.
    EXPECT_THROW(core::ReadNewComponent(definition, "label.dfm"), core::EReadError) << property;
  }
}

struct RingCase {
  TBorderStyle style;
  // How many of the colour pairs count: with 1 the inner pair is ignored, with 0 both are, and the
  // zeros there are fillers.
  int rings;
  ui::TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

// Each style's rings, as the frame table gives them.
const RingCase kRingCases[] = {
    {bsNone, 0, 0, 0, 0, 0},
    {bsLight, 1, ui::clBtnShadow, ui::clBtnHighlight, 0, 0},
    {bsMedium, 1, ui::clBlack, ui::clBtnHighlight, 0, 0},
    {bsHeavy, 2, ui::clBtnShadow, ui::clBtnHighlight, ui::clBlack, ui::clBtnFace},
    {bsFrame, 2, ui::clBtnShadow, ui::clBtnHighlight, ui::clBtnHighlight, ui::clBtnShadow},
    {bsRaisedFrame, 2, ui::clBtnHighlight, ui::clBtnShadow, ui::clBtnShadow, ui::clBtnHighlight},
};

// Checks one ring of an 84 x 21 image, i pixels in: the top-left colour on the top and left
// edges, the bottom-right colour on the others and on the top-right and bottom-left corners.
void ExpectRing(const ui::TBitmap& image, int i, ui::TColor topLeft, ui::TColor bottomRight) {
  // The last column and row of the ring. For the inner ring, i = 1 gives r = 82 and b = 19.
  const int r = 83 - i;
  const int b = 20 - i;
  const ui::TColor tl = Rgb(topLeft);
  const ui::TColor br = Rgb(bottomRight);
  EXPECT_EQ(image.Pixel(i, i), tl) << "top-left corner";
  EXPECT_EQ(image.Pixel(40, i), tl) << "top edge";
  // Together with the corner check at r, this pins the exact pixel where the top edge's colour
  // gives way to the right edge's.
  EXPECT_EQ(image.Pixel(r - 1, i), tl) << "top edge, last pixel";
  EXPECT_EQ(image.Pixel(i, 10), tl) << "left edge";
  EXPECT_EQ(image.Pixel(i, b - 1), tl) << "left edge, last pixel";
  EXPECT_EQ(image.Pixel(r, i), br) << "top-right corner";
  EXPECT_EQ(image.Pixel(i, b), br) << "bottom-left corner";
  EXPECT_EQ(image.Pixel(r, b), br) << "bottom-right corner";
  EXPECT_EQ(image.Pixel(r, 10), br) << "right edge";
  EXPECT_EQ(image.Pixel(40, b), br) << "bottom edge";
}

TEST_F(BorderedLabel, EachStyleDrawsItsRingsAndAnEmptyCaptionLeavesTheRestFilled) {
  for (const RingCase& c : kRingCases) {
    SCOPED_TRACE(std::string(labels::kBorderStyleNames[c.style]));
    label->SetBorderStyle(c.style);
    const ui::TBitmap& image = Painted();
    if (c.rings >= 1) ExpectRing(image, 0, c.outerTopLeft, c.outerBottomRight);
    if (c.rings >= 2) ExpectRing(image, 1, c.innerTopLeft, c.innerBottomRight);
    // Each ring takes one pixel per side, so two rings leave (2, 2)-(82, 19) for the background.
    const ui::TRect inside = ui::Rect(c.rings, c.rings, 84 - c.rings, 21 - c.rings);
    EXPECT_EQ(Ink(image, inside, kBackground), ui::TRect{}) << "no text, background inside";
    // Any ring reaches all four edges, so its ink spans the whole label. A frameless label with an
    // empty caption must show none.
    EXPECT_EQ(Ink(image, ui::Rect(0, 0, 84, 21), kBackground),
              c.rings == 0 ? ui::TRect{} : ui::Rect(0, 0, 84, 21));
  }
}

TEST_F(BorderedLabel, EveryStyleDrawsTheCaptionIntoTheClientRectangleLessThree) {
  // Centred both ways and too big for the box, so the text is cut at all four sides.
  label->SetCaption("WWWWWWWWWWWWWWWWWW");
  label->Font().SetHeight(-24);
  label->SetAlignment(ui::taCenter);
  label->SetVerticalAlign(vaCenter);
  // Three pixels off each side of 84 x 21. Interior() is one pixel larger all round, so text drawn
  // past this box would show up as a difference.
  const ui::TRect caption = ui::Rect(3, 3, 81, 18);
  const unsigned flags = ui::DT_EXPANDTABS | ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE;
  const ui::TBitmap& reference = Expected(caption, flags);
  // Asserted first, because text that did not reach all four sides could not reveal a wrong
  // rectangle in the loop below.
  ASSERT_EQ(Ink(reference, Interior(), kBackground), caption) << "the text must fill the box";
  for (const RingCase& c : kRingCases) {
    SCOPED_TRACE(std::string(labels::kBorderStyleNames[c.style]));
    label->SetBorderStyle(c.style);
    // The rings lie outside Interior(), so one reference serves every style, including those with
    // fewer than two rings.
    EXPECT_EQ(Differences(Painted(), reference, Interior()), 0);
  }
}

struct TextCase {
  const char* name;
  ui::TAlignment alignment;
  bool wordWrap;
  TVerticalAlign verticalAlign;
  bool showAccelChar;
  // In DrawText's values, 0x24 and 0x28 are centre and bottom, each joined with the single-line
  // flag 0x20. The wrapped rows keep the word-break flag 0x10 beside it.
  unsigned flags;  // what DrawTextA must be given
};

// Alignment, word wrap and accelerator character against the flags they stand for. A
// vertical alignment other than the top makes the text one line, even when it wraps.
const TextCase kTextCases[] = {
    {"left, top", ui::taLeftJustify, false, vaTop, true, 0x40},
    {"right, top, wrapped", ui::taRightJustify, true, vaTop, true, 0x40 | 0x02 | 0x10},
    {"centred, centre", ui::taCenter, false, vaCenter, true, 0x40 | 0x01 | 0x24},
    {"left, centre, wrapped", ui::taLeftJustify, true, vaCenter, true, 0x40 | 0x10 | 0x24},
    {"right, bottom", ui::taRightJustify, false, vaBottom, true, 0x40 | 0x02 | 0x28},
    {"centred, bottom, wrapped", ui::taCenter, true, vaBottom, true, 0x40 | 0x01 | 0x10 | 0x28},
    {"left, top, no prefix", ui::taLeftJustify, false, vaTop, false, 0x40 | 0x800},
    {"left, bottom, wrapped, no prefix", ui::taLeftJustify, true, vaBottom, false,
     0x40 | 0x10 | 0x28 | 0x800},
};

TEST_F(BorderedLabel, PlacesTheCaptionByAlignmentWordWrapAndAcceleratorCharacter) {
  label->SetBorderStyle(bsRaisedFrame);
  label->SetHeight(40);
  // The caption holds an accelerator, a tab and a doubled ampersand, so the prefix and tab flags
  // change the picture.
  label->SetCaption("A &tab\there && words to wrap");
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    // Every row sets all four properties, so nothing carries over from the row before.
    label->SetAlignment(c.alignment);
    label->SetWordWrap(c.wordWrap);
    label->SetVerticalAlign(c.verticalAlign);
    label->SetShowAccelChar(c.showAccelChar);
    // The box follows the new height: 40 - 3 = 37.
    const ui::TBitmap& reference = Expected(ui::Rect(3, 3, 81, 37), c.flags);
    EXPECT_EQ(Differences(Painted(), reference, Interior()), 0);
  }
}

TEST_F(BorderedLabel, VerticalAlignmentMovesTheCaptionWithinTheFrame) {
  label->SetHeight(60);
  label->SetCaption("Text");
  // Each call paints again, so it measures the label as the latest setter left it.
  auto ink = [&] { return Ink(Painted(), Interior(), kBackground); };
  const ui::TRect top = ink();
  label->SetVerticalAlign(vaCenter);
  const ui::TRect centre = ink();
  label->SetVerticalAlign(vaBottom);
  const ui::TRect bottom = ink();
  EXPECT_LT(top.Top, 8) << Describe(top);
  // Top plus bottom is twice the ink's middle, so 60 means the exact centre of a 60 pixel label
  // and the tolerance of 4 allows two pixels either way.
  EXPECT_NEAR(centre.Top + centre.Bottom, 60, 4) << Describe(centre);
  EXPECT_GT(bottom.Bottom, 52) << Describe(bottom);
  // The caption's box ends at 60 - 3 = 57, so ink may touch that edge but not cross it.
  EXPECT_LE(bottom.Bottom, 57) << Describe(bottom);
}

TEST_F(BorderedLabel, ATransparentLabelDrawsItsRingsAndCaptionOverTheParent) {
  label->SetBorderStyle(bsMedium);
  label->SetCaption("Over");
  // Painted opaque first, so yellow is on the form. If switching to transparent failed to repaint
  // the parent beneath, the leftover would count as differences.
  Painted();
  label->SetTransparent(true);
  const ui::TBitmap& image = Painted();
  ExpectRing(image, 0, ui::clBlack, ui::clBtnHighlight);
  const ui::TBitmap& reference = Expected(ui::Rect(3, 3, 81, 18), 0x40, form->Color());
  // Guards the next check: two pictures without letters would match as well.
  EXPECT_FALSE(Ink(reference, Interior(), form->Color()).IsEmpty());
  // This style has a single ring, so the comparison can start at 1 instead of at Interior()'s 2.
  EXPECT_EQ(Differences(image, reference, ui::Rect(1, 1, 83, 20)), 0)
      << "the form shows around the caption's letters";
}

TEST_F(BorderedLabel, ADisabledLabelDrawsItsCaptionGreyAndKeepsItsRings) {
  label->SetBorderStyle(bsHeavy);
  label->SetCaption("Disabled");
  // Blue is set so that a caption painted in the font's own colour can be told from the grey one.
  label->Font().SetColor(ui::clBlue);
  label->SetEnabled(false);
  const ui::TBitmap& image = Painted();
  ExpectRing(image, 0, ui::clBtnShadow, ui::clBtnHighlight);
  ExpectRing(image, 1, ui::clBlack, ui::clBtnFace);
  // Expected() sees that the label is disabled and draws its text grey too.
  EXPECT_EQ(Differences(image, Expected(ui::Rect(3, 3, 81, 18), 0x40), Interior()), 0);
  EXPECT_EQ(label->Font().Color(), ui::clBlue) << "the control's own font keeps its colour";
  int grey = 0;
  for (int y = 3; y < 18; ++y) {
    for (int x = 3; x < 81; ++x) {
      EXPECT_NE(image.Pixel(x, y), Rgb(ui::clBlue));
      grey += image.Pixel(x, y) == Rgb(ui::clGrayText) ? 1 : 0;
    }
  }
  // Requires real grey letters, since an empty box would also contain no blue.
  EXPECT_GT(grey, 5);
}

TEST_F(BorderedLabel, AControlTooSmallForACaptionDrawsItsRingsAndNoText) {
  label->SetBorderStyle(bsRaisedFrame);
  label->SetCaption("W");
  // Three pixels off each side turn 5 x 5 into (3, 3)-(2, 2), a rectangle without room for text.
  // The rings use up all but the middle pixel.
  label->SetBounds(kLeft, kTop, 5, 5);
  const ui::TBitmap& image = Painted();
  EXPECT_EQ(image.Pixel(0, 0), Rgb(ui::clBtnHighlight));
  EXPECT_EQ(image.Pixel(4, 0), Rgb(ui::clBtnShadow));
  EXPECT_EQ(image.Pixel(1, 1), Rgb(ui::clBtnShadow));
  EXPECT_EQ(image.Pixel(3, 1), Rgb(ui::clBtnHighlight));
  EXPECT_EQ(image.Pixel(2, 2), Rgb(kBackground)) << "the caption rectangle is inverted";
  // Sizes at which the rings overlap or vanish. The label has to take each size and get through a
  // paint cycle with it.
  for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {2, 7}, {6, 2}, {3, 3}}) {
    label->SetBounds(kLeft, kTop, w, h);
    App().ProcessMessages();
    EXPECT_EQ(label->Width(), w);
    EXPECT_EQ(label->Height(), h);
  }
  // This pixel was the bottom-right corner of the 5 x 5 label. The last size, 3 x 3, no longer
  // covers it, so the form must have painted over it.
  EXPECT_EQ(form->Image().Pixel(kLeft + 4, kTop + 4), Rgb(form->Color()));
}

TEST_F(BorderedLabel, ItsSettersRequestOneRepaintForAChangeAndNoneOtherwise) {
  label->invalidations = 0;
  // Both values are the ones a new label has, so neither call is a change.
  label->SetBorderStyle(bsNone);
  label->SetVerticalAlign(vaTop);
  EXPECT_EQ(label->invalidations, 0);
  label->SetBorderStyle(bsFrame);
  EXPECT_EQ(label->invalidations, 1);
  label->SetVerticalAlign(vaBottom);
  EXPECT_EQ(label->invalidations, 2);
  label->SetBorderStyle(bsFrame);
  label->SetVerticalAlign(vaBottom);
  EXPECT_EQ(label->invalidations, 2);
}

TEST_F(BorderedLabel, CaptionFontAndWrappingNeverChangeItsSize) {
  label->SetCaption("A caption far too long for eighty-four pixels");
  label->Font().SetHeight(-30);
  label->SetWordWrap(true);
  label->SetShowAccelChar(false);
  label->SetCaption("");
  label->Font().SetHeight(-8);
  label->SetWordWrap(false);
  // Lets any deferred resizing happen before the size is read.
  App().ProcessMessages();
  EXPECT_EQ(label->Width(), 84);
  EXPECT_EQ(label->Height(), 21);
}

}  // namespace
