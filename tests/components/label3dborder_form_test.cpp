// The bordered label the demo's main form carries, read from the form's definition.

#include <gtest/gtest.h>

#include <string>

#include "app/Unit1.h"
#include "graphics/bitmap.h"
#include "labels/Label3dB.h"
#include "tests/support/ui_fixture.h"

namespace {

using labels::TLabel3DBorder;

// The constructor shows the form and pumps messages, so the form's image is painted before a test
// reads a pixel from it.
class MainFormLabel : public uitest::UiTest {
 protected:
  MainFormLabel() {
    App().CreateForm(app::Form1);
    app::Form1->Show();
    App().ProcessMessages();
  }

  // (232, 144) is the label's place on the form, so At(0, 0) is its first pixel and, at 84 x 21,
  // At(83, 20) its last.
  ui::TColor At(int x, int y) const { return app::Form1->Image().Pixel(232 + x, 144 + y); }
};

TEST_F(MainFormLabel, IsCreatedFirstWithItsStoredValuesAndTheFormsFontAndColour) {
  TLabel3DBorder* label = app::Form1->Label3DBorder1;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(app::Form1->Components(0), label);
  EXPECT_EQ(label->Name(), "Label3DBorder1");
  EXPECT_EQ(label->Parent(), app::Form1);
  EXPECT_EQ(label->BoundsRect(), ui::Bounds(232, 144, 84, 21));
  EXPECT_EQ(label->BorderStyle(), TLabel3DBorder::bsRaisedFrame);
  EXPECT_EQ(label->VerticalAlign(), TLabel3DBorder::vaTop);
  EXPECT_EQ(label->Caption(), "Label3DBorder1");
  EXPECT_EQ(label->Alignment(), ui::taLeftJustify);
  EXPECT_FALSE(label->Transparent());
  EXPECT_TRUE(label->ParentColor());
  EXPECT_EQ(label->Color(), app::Form1->Color());
  EXPECT_TRUE(label->ParentFont());
  EXPECT_EQ(label->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(label->Font().Height(), -11);
}

TEST_F(MainFormLabel, IsDrawnRaisedFramedWithItsCaptionAtTheTopLeftOfTheFrame) {
  auto rgb = [](ui::TColor c) { return ui::ColorToRGB(c); };
  EXPECT_EQ(At(0, 0), rgb(ui::clBtnHighlight));
  EXPECT_EQ(At(83, 20), rgb(ui::clBtnShadow));
  // The top-right corner belongs to the right edge, so it takes the shadow although the top edge
  // is highlighted. One pixel further in, the two colours swap.
  EXPECT_EQ(At(83, 0), rgb(ui::clBtnShadow));
  EXPECT_EQ(At(1, 1), rgb(ui::clBtnShadow));
  EXPECT_EQ(At(82, 19), rgb(ui::clBtnHighlight));
  EXPECT_EQ(At(2, 2), rgb(app::Form1->Color()));

  // The caption's ink: inside (3, 3)-(81, 18), starting at its left and top.
  ui::TRect ink{84, 21, 0, 0};
  // The ink rectangle starts inverted, so the first pixel found sets all four sides. With no ink,
  // Left stays 84 and the upper bound on it fails. The scan begins at 2, one pixel outside the
  // caption's box, so text that spills over is found too.
  for (int y = 2; y < 19; ++y) {
    for (int x = 2; x < 82; ++x) {
      if (At(x, y) == rgb(app::Form1->Color())) continue;
      ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
             std::max(ink.Bottom, y + 1)};
    }
  }
  EXPECT_GE(ink.Left, 3);
  EXPECT_LE(ink.Left, 4);
  EXPECT_GE(ink.Top, 3);
  EXPECT_LE(ink.Top, 6);
  EXPECT_LE(ink.Right, 81);
  EXPECT_LE(ink.Bottom, 18);
  EXPECT_GT(ink.Right, 60) << "the caption is one line across most of the frame";
}

}  // namespace
