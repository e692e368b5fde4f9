/*
 * Builds the timed dialog directly, with no component to fill it in, so the values seen are those
 * of its own definition. The first three tests read properties from a dialog that is never shown.
 * The last two run ShowModal on the offscreen display and check what ends it: the tick of the
 * timer in one, a click on the hidden button in the other. Each test creates its dialog with the
 * application as owner and deletes it before the fixture takes the application down.
 */
#include "timedmsg/Themsg.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "timedmsg_fixture.h"

namespace {

using timedmsg::Tmsgbox;
using timedmsgtest::TimedmsgTest;

class Themsg : public TimedmsgTest {};

TEST_F(Themsg, TheDefinitionGivesAHiddenDialogWithItsFormValues) {
  auto* dialog = new Tmsgbox(&App());
  EXPECT_FALSE(dialog->Visible());
  EXPECT_EQ(dialog->Caption(), "Message");
  EXPECT_EQ(dialog->ClientWidth(), 269);
  EXPECT_EQ(dialog->ClientHeight(), 103);
  EXPECT_TRUE(dialog->BorderIcons().Empty());
  EXPECT_EQ(dialog->BorderStyle(), ui::bsDialog);
  EXPECT_EQ(dialog->FormStyle(), ui::fsStayOnTop);
  EXPECT_TRUE(dialog->KeyPreview());
  EXPECT_EQ(dialog->Position(), ui::poScreenCenter);
  EXPECT_TRUE(dialog->OnShow());
  EXPECT_EQ(dialog->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(dialog->Font().Height(), -11);
  EXPECT_EQ(dialog->Font().Color(), ui::clWindowText);
  EXPECT_TRUE(dialog->Font().Style().Empty());
  EXPECT_EQ(dialog->PixelsPerInch(), 96);
  EXPECT_EQ(dialog->TextHeight(), 13);

  // The components come in the order of the definition, which is not the order on screen: Comments
  // precedes MsgTitle here although it lies below it in the panel.
  std::vector<std::string> order;
  for (int i = 0; i < dialog->ComponentCount(); ++i)
    order.push_back(dialog->Components(i)->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"msgpanel", "Comments", "Extracomments", "MsgTitle",
                                             "Label1", "OKButton", "MsgTimer"}));
  delete dialog;
  // Deleting the dialog must also take it off the application's list of forms, which Execute's
  // tests rely on.
  EXPECT_TRUE(App().Forms().empty());
}

TEST_F(Themsg, ThePanelStacksTitleSpacerCommentAndBottomLine) {
  auto* dialog = new Tmsgbox(&App());
  ui::TPanel& panel = *dialog->msgpanel;
  EXPECT_EQ(panel.Parent(), dialog);
  EXPECT_EQ(panel.BoundsRect(), ui::Rect(0, 0, 269, 103));
  EXPECT_EQ(panel.Align(), ui::alClient);
  EXPECT_EQ(panel.BevelInner(), ui::bvRaised);
  EXPECT_EQ(panel.BevelOuter(), ui::bvLowered);
  EXPECT_EQ(panel.BevelWidth(), 2);
  EXPECT_EQ(panel.BorderStyle(), ui::bsNone);
  EXPECT_TRUE(panel.ParentColor());
  EXPECT_EQ(panel.Caption(), "");

  struct Case {
    ui::TControl* control;
    ui::TRect bounds;
    ui::TAlign align;
  };
  // The two bevels of width 2 take 4 pixels on each side, so 269 - 8 leaves 261 for the labels.
  // The top-aligned ones follow on from each other: 4 + 20 = 24, 24 + 7 = 31, and Comments ends at
  // 63. Extracomments hangs from the bottom edge, 103 - 4 - 27 = 72, which leaves 9 pixels free
  // above it.
  for (const Case& c : {Case{dialog->MsgTitle, ui::Bounds(4, 4, 261, 20), ui::alTop},
                        Case{dialog->Label1, ui::Bounds(4, 24, 261, 7), ui::alTop},
                        Case{dialog->Comments, ui::Bounds(4, 31, 261, 32), ui::alTop},
                        Case{dialog->Extracomments, ui::Bounds(4, 72, 261, 27), ui::alBottom}}) {
    SCOPED_TRACE(c.control->Name());
    EXPECT_EQ(c.control->Parent(), &panel);
    EXPECT_EQ(c.control->BoundsRect(), c.bounds);
    EXPECT_EQ(c.control->Align(), c.align);
  }

  ui::TLabel& comments = *dialog->Comments;
  EXPECT_EQ(comments.Alignment(), ui::taCenter);
  EXPECT_EQ(comments.Font().Name(), "Arial");
  EXPECT_EQ(comments.Font().Height(), -13);
  EXPECT_EQ(comments.Font().Color(), ui::clBlack);
  EXPECT_FALSE(comments.ParentFont());
  EXPECT_TRUE(comments.Transparent());
  EXPECT_TRUE(comments.WordWrap());
  EXPECT_TRUE(comments.AutoSize());
  EXPECT_FALSE(comments.Caption().empty());

  ui::TLabel& extra = *dialog->Extracomments;
  EXPECT_EQ(extra.Alignment(), ui::taCenter);
  EXPECT_FALSE(extra.AutoSize());
  EXPECT_EQ(extra.Caption(), "Extracomments");
  EXPECT_TRUE(extra.ParentFont());

  // The title has a font of its own, so a change to the dialog's font would not reach it.
  labels::TLabelEffect& title = *dialog->MsgTitle;
  EXPECT_EQ(title.Caption(), "MsgTitle");
  EXPECT_EQ(title.Alignment(), ui::taCenter);
  EXPECT_EQ(title.DirectionHighlight(), labels::TEffectDirection::edDownRight);
  EXPECT_EQ(title.DirectionShadow(), labels::TEffectDirection::edUpLeft);
  EXPECT_EQ(title.ColourShadow(), ui::clGray);
  EXPECT_EQ(title.EffectStyle(), labels::TEffectStyle::esSunken);
  EXPECT_EQ(title.ColourScheme(), labels::TColourScheme::csText);
  EXPECT_EQ(title.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(title.Font().Height(), -16);
  EXPECT_EQ(title.Font().Color(), ui::clNavy);
  EXPECT_EQ(title.Font().Style(), ui::TFontStyles{ui::fsBold});
  EXPECT_FALSE(title.ParentFont());
  EXPECT_TRUE(title.Transparent());

  EXPECT_EQ(dialog->Label1->Caption(), "");
  delete dialog;
}

TEST_F(Themsg, TheCloseButtonIsHiddenWithItsGlyph) {
  auto* dialog = new Tmsgbox(&App());
  ui::TBitBtn& button = *dialog->OKButton;
  EXPECT_EQ(button.Parent(), dialog);
  EXPECT_EQ(button.BoundsRect(), ui::Bounds(180, 62, 81, 33));
  EXPECT_TRUE(button.Cancel());
  EXPECT_EQ(button.Caption(), "Close");
  // This value is not what a click returns: the last test clicks the button and gets mrCancel, so
  // the click handler has the final say.
  EXPECT_EQ(button.ModalResult(), 6);
  EXPECT_EQ(button.TabOrder(), 1);
  EXPECT_FALSE(button.Visible());
  EXPECT_TRUE(button.OnClick());
  EXPECT_EQ(button.NumGlyphs(), 2);

  // Two 18 x 18 images on olive: maroon with red and grey, then white and grey.
  const ui::TBitmap& glyph = button.Glyph();
  ASSERT_EQ(glyph.Width(), 36);
  ASSERT_EQ(glyph.Height(), 18);
  // The lower left pixel of a button glyph sets its transparent colour, so olive is the background
  // in the checks below.
  EXPECT_EQ(glyph.Pixel(0, 17), ui::clOlive);
  // Sets hold the exact palette of each half, so a stray colour fails the test just as a missing
  // one does.
  std::set<ui::TColor> enabled;
  std::set<ui::TColor> disabled;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      enabled.insert(glyph.Pixel(x, y));
      disabled.insert(glyph.Pixel(x + 18, y));
      // Both halves must have the same outline: where one shows background, so does the other, 18
      // pixels further right.
      bool enabledSign = glyph.Pixel(x, y) != ui::clOlive;
      bool disabledSign = glyph.Pixel(x + 18, y) != ui::clOlive;
      EXPECT_EQ(enabledSign, disabledSign) << x << ", " << y;
    }
  }
  EXPECT_EQ(enabled, (std::set<ui::TColor>{ui::clOlive, ui::clMaroon, ui::clRed, ui::clGray}));
  EXPECT_EQ(disabled, (std::set<ui::TColor>{ui::clOlive, ui::clWhite, ui::clGray}));
  // The bar crosses the middle from the upper left to the lower right, not the other way.
  EXPECT_EQ(glyph.Pixel(8, 8), ui::clMaroon);
  EXPECT_EQ(glyph.Pixel(5, 5), ui::clMaroon);
  EXPECT_EQ(glyph.Pixel(11, 5), ui::clOlive);
  EXPECT_EQ(glyph.Pixel(5, 11), ui::clOlive);
  delete dialog;
}

TEST_F(Themsg, ShowingStartsTheTimerWhoseFirstTickCloses) {
  auto* dialog = new Tmsgbox(&App());
  ui::TTimer& timer = *dialog->MsgTimer;
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 6000u);
  EXPECT_TRUE(timer.OnTimer());
  bool runningWhileShown = false;
  // This handler is added to the one the fixture's recorder has set. It looks at the timer at the
  // moment of showing, since after ShowModal the timer is already off.
  Display().OnShown([&](platform::WindowId) { runningWhileShown = timer.Running(); });

  platform::Time start = Display().Now();
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  // The times are compared exactly, on the display's own clock. A dialog that waited for a second
  // tick would take 12000 ms.
  EXPECT_EQ(Display().Now() - start, std::chrono::milliseconds(6000));
  EXPECT_TRUE(runningWhileShown);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(dialog->Visible());
  delete dialog;
}

TEST_F(Themsg, TheHiddenButtonsHandlerClosesWithCancel) {
  auto* dialog = new Tmsgbox(&App());
  // Without its timer only the button's handler can end the dialog.
  dialog->MsgTimer->SetOnTimer({});
  bool clicked = false;
  Display().OnIdle([&] {
    // Idle calls can come before the dialog is visible and again after the click, so the handler
    // waits for the first and ignores the second.
    if (clicked || !dialog->Visible()) return;
    clicked = true;
    // Click works although the button is not visible, and it runs the same handler a user's click
    // would.
    dialog->OKButton->Click();
  });
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  EXPECT_TRUE(clicked);
  delete dialog;
}

}  // namespace
