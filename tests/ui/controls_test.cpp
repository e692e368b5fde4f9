/*
 * Checks how controls take mouse input, paint, inherit fonts and colours, and are aligned by their
 * parent. Tests put input into the display in window coordinates, run the message loop, then read
 * a control's log, its bounds or the pixels of the form's image. Most mouse tests share one form
 * with a probe on it, whose log holds input in the probe's own coordinates. Layout takes effect at
 * once, without the loop, while an ordinary repaint waits for it. Separate fixtures cover
 * presenting at different scales and the alignment of labels inside a bevelled panel.
 */
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/protocol.h"
#include "tests/support/ui_fixture.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"

namespace {

using uitest::UiTest;

// A graphic control that logs its mouse input and counts its paints.
class Probe : public ui::TGraphicControl {
 public:
  explicit Probe(core::TComponent* owner) : TGraphicControl(owner) {
    // Clicks come through events and the rest through overrides, but all go into one log, so their
    // order relative to each other can be checked.
    SetOnClick([this](core::TObject*) { log.push_back("click"); });
    SetOnDblClick([this](core::TObject*) { log.push_back("dblclick"); });
  }

  void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override {
    log.push_back("down " + Describe(button, shift, x, y));
  }
  void MouseMove(ui::TShiftState shift, int x, int y) override {
    log.push_back("move " + std::to_string(shift.Bits()) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  }
  // None of the three overrides calls the inherited method, yet clicks still arrive: raising them
  // must not depend on it.
  void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override {
    log.push_back("up " + Describe(button, shift, x, y));
  }

  std::vector<std::string> log;
  int paints = 0;

 protected:
  void Paint() override { ++paints; }

 private:
  // Gives for example "left 8 10,10": the button, the shift state as a number, and the position
  // within the control. The names follow the order of TMouseButton, whose value is the index.
  static std::string Describe(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    static const char* names[] = {"left", "right", "middle"};
    return std::string(names[static_cast<int>(button)]) + " " + std::to_string(shift.Bits()) + " " +
           std::to_string(x) + "," + std::to_string(y);
  }
};

class Controls : public UiTest {
 protected:
  Controls() {
    form = ShownForm(200, 100);
    probe = new Probe(form);
    probe->SetParent(form);
    // Covers x 50 to 89 and y 20 to 49 of the form; the positions in the tests are chosen around
    // these edges.
    probe->SetBounds(50, 20, 40, 30);
    // Gets the first showing and painting done, so that tests start from a settled form.
    App().ProcessMessages();
  }

  platform::WindowId Window() const { return form->WindowHandle(); }

  ui::TForm* form;
  Probe* probe;
};

TEST_F(Controls, ClickIsRaisedBeforeMouseUpWhenReleasedInside) {
  // The probe's corner is at 50,20, so 60,30 in the window is 10,10 in the log.
  Display().MouseDown(Window(), {60, 30});
  Display().MouseUp(Window(), {61, 31});
  App().ProcessMessages();
  // Shift holds ssLeft (8) during the press, nothing after the release.
  EXPECT_EQ(probe->log,
            (std::vector<std::string>{"down left 8 10,10", "click", "up left 0 11,11"}));
}

TEST_F(Controls, CaptureSendsMovesAndReleaseOutsideWithoutAClick) {
  Display().MouseDown(Window(), {60, 30});
  // Left of and above the probe, so the captured coordinates go negative: 10 - 50 = -40 and 5 - 20
  // = -15.
  Display().MouseMove(Window(), {10, 5});
  Display().MouseMove(Window(), {150, 90});
  Display().MouseUp(Window(), {150, 90});
  App().ProcessMessages();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"down left 8 10,10", "move 8 -40,-15",
                                                  "move 8 100,70", "up left 0 100,70"}));
  // The release ends the capture, even away from the control.
  EXPECT_FALSE(probe->MouseCapture());
}

TEST_F(Controls, ReleasingOnTheRightAndBottomEdgeIsOutside) {
  // The client rectangle excludes its right column and bottom row.
  Display().Click(Window(), {90, 20});
  App().ProcessMessages();
  EXPECT_TRUE(probe->log.empty());  // x 90 is not on the control at all
  // The last pixel inside, 39,29 in the probe. The release one pixel further, at 40,30, still
  // arrives through the capture but makes no click.
  Display().MouseDown(Window(), {89, 49});
  Display().MouseUp(Window(), {90, 50});
  App().ProcessMessages();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"down left 8 39,29", "up left 0 40,30"}));
}

TEST_F(Controls, MovesWithoutCaptureGoToTheControlUnderThePointer) {
  Display().MouseMove(Window(), {55, 25});
  Display().MouseMove(Window(), {5, 5});  // over the form, not the probe
  App().ProcessMessages();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"move 0 5,5"}));
}

TEST_F(Controls, OtherButtonsWhileTheLeftOneIsHeldGoToTheCapture) {
  Display().MouseDown(Window(), {60, 30});
  // Adds 16 for the right button to the 8 of the left one, hence 24. Its release takes the 16 off
  // again and must not end the capture, or the last release would go to the form.
  Display().MouseDown(Window(), {150, 90}, platform::MouseButton::Right);
  Display().MouseUp(Window(), {150, 90}, platform::MouseButton::Right);
  Display().MouseUp(Window(), {150, 90});
  App().ProcessMessages();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"down left 8 10,10", "down right 24 100,70",
                                                  "up right 8 100,70", "up left 0 100,70"}));
}

TEST_F(Controls, ASecondPressCloseInTimeAndPlaceIsADoubleClick) {
  Display().Click(Window(), {60, 30});
  Display().Click(Window(), {61, 31});  // same virtual instant, one pixel away
  Display().Click(Window(), {61, 31});  // a third press starts a new pair
  App().ProcessMessages();
  // The second press logs dblclick before its down, carries 64 on top of the 8, and gives no click
  // on release. The third is not paired with the second, so it is a plain press with a click
  // again.
  EXPECT_EQ(probe->log,
            (std::vector<std::string>{"down left 8 10,10", "click", "up left 0 10,10", "dblclick",
                                      "down left 72 11,11", "up left 0 11,11", "down left 8 11,11",
                                      "click", "up left 0 11,11"}));
}

TEST_F(Controls, PressesFarApartInTimeOrPlaceAreSingle) {
  Display().Click(Window(), {60, 30});
  Display().Click(Window(), {63, 30});  // three pixels away
  App().ProcessMessages();
  EXPECT_EQ(probe->log,
            (std::vector<std::string>{"down left 8 10,10", "click", "up left 0 10,10",
                                      "down left 8 13,10", "click", "up left 0 13,10"}));
  probe->log.clear();
  ui::TTimer waiter(form);
  bool waited = false;
  // Time on the test display is virtual, so a timer moves it on: the loop below runs until 501
  // milliseconds have passed.
  waiter.SetInterval(501);
  waiter.SetOnTimer([&](core::TObject*) {
    waited = true;
    // Once is enough; a timer left enabled would keep firing during the rest of the test.
    waiter.SetEnabled(false);
  });
  // The last press was at 63,30, three pixels away, so this one starts a new pair and only the
  // time separates it from the next.
  Display().Click(Window(), {60, 30});
  while (!waited)
    App().HandleMessage();
  Display().Click(Window(), {60, 30});
  App().ProcessMessages();
  EXPECT_EQ(probe->log,
            (std::vector<std::string>{"down left 8 10,10", "click", "up left 0 10,10",
                                      "down left 8 10,10", "click", "up left 0 10,10"}));
}

TEST_F(Controls, DisabledAndHiddenControlsLetTheMouseThroughToTheirParent) {
  int formClicks = 0;
  form->SetOnClick([&](core::TObject*) { ++formClicks; });
  probe->SetEnabled(false);
  Display().Click(Window(), {60, 30});
  App().ProcessMessages();
  probe->SetEnabled(true);
  probe->SetVisible(false);
  Display().Click(Window(), {70, 40});  // far enough from the first not to be a double click
  App().ProcessMessages();
  EXPECT_TRUE(probe->log.empty());
  // One click came through while the probe was disabled, the other while it was hidden.
  EXPECT_EQ(formClicks, 2);
}

TEST_F(Controls, AControlMayBeDestroyedInItsOwnClickHandler) {
  auto* button = new ui::TButton(form);
  button->SetParent(form);
  button->SetBounds(100, 50, 75, 25);
  int ups = 0;
  button->SetOnMouseUp([&](core::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++ups; });
  // The click is raised in the middle of handling the release, so whoever raised it must not touch
  // the button once this returns.
  button->SetOnClick([&](core::TObject*) { delete button; });
  Display().Click(Window(), {110, 60});
  App().ProcessMessages();
  EXPECT_EQ(form->ComponentCount(), 1);  // only the probe is left
  // Mouse up would follow the click, but the button is gone by then.
  EXPECT_EQ(ups, 0);
  // Neither the form's active control nor the mouse capture may still point at the deleted button.
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(uitest::HostOf(*form).Capture(), nullptr);
}

TEST_F(Controls, RefreshPaintsBeforeItReturnsAndInvalidateWaitsForTheLoop) {
  int before = probe->paints;
  probe->Invalidate();
  EXPECT_EQ(probe->paints, before);
  App().ProcessMessages();
  EXPECT_EQ(probe->paints, before + 1);
  probe->Refresh();
  EXPECT_EQ(probe->paints, before + 2);
  App().ProcessMessages();
  EXPECT_EQ(probe->paints, before + 2);  // nothing was left marked
}

TEST_F(Controls, AHiddenFormPaintsNothing) {
  form->Hide();
  int before = probe->paints;
  // On a shown form this would paint at once; here it must neither paint nor leave a paint for the
  // loop.
  probe->Refresh();
  App().ProcessMessages();
  EXPECT_EQ(probe->paints, before);
}

// At each scale of the display's pixels to logical ones.
class ButtonPresent : public UiTest, public ::testing::WithParamInterface<double> {
 protected:
  ButtonPresent() : UiTest(GetParam()) {}
};

TEST_P(ButtonPresent, APressPresentsOnlyTheButtonAndTheWindowMatchesTheForm) {
  ui::TForm* form = ShownForm(200, 100);
  auto* button = new ui::TButton(form);
  button->SetParent(form);
  button->SetBounds(100, 60, 75, 23);
  button->SetFocus();  // as a form's first button is; a change of focus repaints more
  App().ProcessMessages();
  const platform::WindowId window = form->WindowHandle();
  // The offscreen window keeps its old pixels outside what each present says it changed,
  // so a window equal to the form's image shows nothing was left out.
  auto windowShowsTheForm = [&] {
    const platform::ImageView painted = form->Image().View();
    const platform::ImageView shown = Display().Image(window);
    if (shown.width != painted.width || shown.height != painted.height) return false;
    // The stride is in bytes and a pixel has four, hence the division. The mask leaves the top
    // byte out of the comparison, since it holds no colour.
    for (int y = 0; y < painted.height; ++y)
      for (int x = 0; x < painted.width; ++x)
        if ((painted.pixels[y * painted.stride / 4 + x] & 0xFFFFFF) !=
            (shown.pixels[y * shown.stride / 4 + x] & 0xFFFFFF))
          return false;
    return true;
  };
  ASSERT_TRUE(windowShowsTheForm());
  const double scale = GetParam();
  // Rounds outwards, so that a display pixel the button covers only in part is counted as well.
  const auto edge = [scale](int logical, bool up) {
    return static_cast<int>(up ? std::ceil(logical * scale) : std::floor(logical * scale));
  };
  // At 1.5 the left edge is 150 and the right one 262.5, rounded up to 263, so the width is 113;
  // the top is 90 and the bottom 124.5, rounded up to 125, so the height is 35.
  const platform::Rect buttonArea{edge(100, false), edge(60, false),
                                  edge(175, true) - edge(100, false),
                                  edge(83, true) - edge(60, false)};
  // The middle of the button's logical pixel (101, 61), inside its outer ring at any scale.
  const auto inside = [scale](int logical) { return static_cast<int>((logical + 0.5) * scale); };
  const std::uint32_t raised = Display().Pixel(window, inside(101), inside(61));

  Display().MouseDown(window, {inside(130), inside(70)});
  App().ProcessMessages();
  // Equality works both ways: a larger area would be wasted work, a smaller one would leave old
  // pixels in the window.
  EXPECT_EQ(Display().LastPresented(window), buttonArea);
  EXPECT_NE(Display().Pixel(window, inside(101), inside(61)), raised);  // drawn pressed
  EXPECT_TRUE(windowShowsTheForm());

  Display().MouseUp(window, {inside(130), inside(70)});
  App().ProcessMessages();
  EXPECT_EQ(Display().LastPresented(window), buttonArea);
  EXPECT_EQ(Display().Pixel(window, inside(101), inside(61)), raised);
  EXPECT_TRUE(windowShowsTheForm());
}

// At 1.5 some edges of the button fall between display pixels; at 1.0 none do.
INSTANTIATE_TEST_SUITE_P(Scales, ButtonPresent, ::testing::Values(1.0, 1.5));

TEST_F(Controls, AGraphicControlPaintsAtItsCornerClippedToItsBounds) {
  class Filler : public ui::TGraphicControl {
   public:
    using TGraphicControl::TGraphicControl;

   protected:
    void Paint() override {
      Canvas().Brush().SetColor(ui::clRed);
      // Reaches far past the control on every side; without clipping it would turn the whole form
      // red.
      Canvas().FillRect(ui::Rect(-100, -100, 1000, 1000));
      Canvas().Brush().SetColor(ui::clBlue);
      // Marks where the canvas has its origin: this pixel must come out at 10,60 of the form.
      Canvas().FillRect(ui::Rect(0, 0, 1, 1));
    }
  };
  auto* filler = new Filler(form);
  filler->SetParent(form);
  filler->SetBounds(10, 60, 20, 10);
  App().ProcessMessages();
  const ui::TBitmap& image = form->Image();
  // The control covers x 10 to 29 and y 60 to 69. The pixels checked are its corners and their
  // neighbours just outside, which keep the form's colour.
  EXPECT_EQ(image.Pixel(10, 60), ui::clBlue);
  EXPECT_EQ(image.Pixel(11, 60), ui::clRed);
  EXPECT_EQ(image.Pixel(29, 69), ui::clRed);
  EXPECT_EQ(image.Pixel(30, 69), ui::ColorToRGB(ui::clBtnFace));
  EXPECT_EQ(image.Pixel(9, 60), ui::ColorToRGB(ui::clBtnFace));
  EXPECT_EQ(image.Pixel(10, 70), ui::ColorToRGB(ui::clBtnFace));
}

// A label of a program's own paints only its content: the base has filled the background in
// the label's colour, unless the label is transparent, and left the brush clear.
TEST_F(Controls, ALabelPaintsItsContentOverTheBackgroundItsBasePainted) {
  class Marker : public ui::TCustomLabel {
   public:
    using TCustomLabel::TCustomLabel;
    bool brushClear = false;

   protected:
    void PaintContent() override {
      // Noted during the paint, as that is when the brush is in the state the base left it in.
      brushClear = Canvas().Brush().Style() == ui::bsClear;
      Canvas().Pen().SetColor(ui::clBlue);
      Canvas().MoveTo(0, 0);
      Canvas().LineTo(1, 0);
    }
  };
  auto* label = new Marker(form);
  label->SetParent(form);
  // Otherwise the label would fit itself to its caption and not keep the bounds given next.
  label->SetAutoSize(false);
  label->SetBounds(10, 60, 20, 10);
  label->SetColor(ui::clRed);
  App().ProcessMessages();
  const ui::TBitmap& opaque = form->Image();
  EXPECT_EQ(opaque.Pixel(10, 60), ui::clBlue);
  EXPECT_EQ(opaque.Pixel(29, 69), ui::clRed);
  EXPECT_TRUE(label->brushClear);
  // Reset, so that a true value below proves a second paint.
  label->brushClear = false;
  label->SetTransparent(true);
  App().ProcessMessages();
  const ui::TBitmap& transparent = form->Image();
  EXPECT_EQ(transparent.Pixel(10, 60), ui::clBlue);
  // Nothing was filled this time, so the form's own colour shows where the red was.
  EXPECT_EQ(transparent.Pixel(29, 69), ui::ColorToRGB(ui::clBtnFace));
  EXPECT_TRUE(label->brushClear);
}

TEST_F(Controls, FontAndColorFollowTheParentUntilSetOnTheControl) {
  auto* label = new ui::TLabel(form);
  form->Font().SetName("Arial");
  label->SetParent(form);
  EXPECT_EQ(label->Font().Name(), "Arial");
  EXPECT_TRUE(label->ParentFont());
  form->Font().SetHeight(-20);
  EXPECT_EQ(label->Font().Height(), -20);

  // Changing the label's own font object is enough to cut the link to the parent; no separate call
  // is needed.
  label->Font().SetHeight(-13);
  EXPECT_FALSE(label->ParentFont());
  form->Font().SetHeight(-30);
  EXPECT_EQ(label->Font().Height(), -13);
  // Takes the parent's present font at once, including the change to -30 that the label had
  // ignored.
  label->SetParentFont(true);
  EXPECT_EQ(label->Font().Height(), -30);

  EXPECT_EQ(label->Color(), ui::clBtnFace);
  // Colour keeps to the same rules as the font: setting it cuts the link, and restoring the link
  // takes over the parent's present colour.
  label->SetColor(ui::clRed);
  EXPECT_FALSE(label->ParentColor());
  form->SetColor(ui::clWhite);
  EXPECT_EQ(label->Color(), ui::clRed);
  label->SetParentColor(true);
  EXPECT_EQ(label->Color(), ui::clWhite);
}

TEST_F(Controls, ALabelSizesItselfToItsCaptionInItsFont) {
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetCaption("Hello");
  int oneLine = label->Height();
  EXPECT_GT(label->Width(), 0);
  EXPECT_GT(oneLine, 0);
  int narrow = label->Width();
  label->Font().SetHeight(-22);
  EXPECT_GT(label->Width(), narrow);
  EXPECT_GT(label->Height(), oneLine);

  // Back to the height that oneLine was measured at, so that two lines can be compared with it.
  label->Font().SetHeight(-11);
  label->SetCaption("Hello\rWorld");
  EXPECT_EQ(label->Height(), 2 * oneLine);

  // From here on a caption no longer changes the size: the single line keeps the height of two.
  label->SetAutoSize(false);
  label->SetCaption("A much longer caption than before");
  EXPECT_EQ(label->Height(), 2 * oneLine);
}

TEST_F(Controls, AnAlignedLabelKeepsItsWidthAndTakesItsHeight) {
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetAlign(ui::alTop);
  label->SetWordWrap(true);
  label->SetCaption("word word word word word word word word word word word");
  // The width comes from the form's 200 pixels, not from the text, which wraps and so decides only
  // the height.
  EXPECT_EQ(label->Width(), 200);
  // A height in pixels, not a number of lines.
  int lines = label->Height();
  // A narrower parent wraps the text into more lines.
  form->SetClientWidth(80);
  EXPECT_EQ(label->Width(), 80);
  EXPECT_GT(label->Height(), lines);
}

TEST_F(Controls, AControlCannotBeItsOwnAncestor) {
  auto* panel = new ui::TPanel(form);
  panel->SetParent(form);
  auto* inner = new ui::TPanel(form);
  inner->SetParent(panel);
  // The inner panel is already a child of this one, so allowing it would close a loop of parents
  // with no form at its end.
  EXPECT_THROW(panel->SetParent(inner), ui::EInvalidOperation);
  EXPECT_THROW(panel->SetParent(panel), ui::EInvalidOperation);
  // The refused calls leave the old parent in place.
  EXPECT_EQ(panel->Parent(), form);
}

TEST_F(Controls, GetTextBufCutsAtACharacterBoundary) {
  probe->SetCaption("ab\xC3\xA9z");  // a, b, e-acute (two bytes), z
  char buffer[4];
  // Four bytes leave three for text beside the terminating null. The third would be the first half
  // of the two-byte letter, so the whole letter is dropped and 2 is returned.
  EXPECT_EQ(probe->GetTextBuf(buffer, 4), 2);
  EXPECT_STREQ(buffer, "ab");
  char whole[256];
  // The result counts bytes without the null: three plain letters and the two bytes of the
  // accented one.
  EXPECT_EQ(probe->GetTextBuf(whole, 256), 5);
  EXPECT_STREQ(whole, "ab\xC3\xA9z");
}

// The dialog's panel: 269 x 103, outer bevel lowered, inner raised, 2 pixels each.
class PanelLayout : public UiTest {
 protected:
  PanelLayout() {
    form = ShownForm(269, 103);
    panel = new ui::TPanel(form);
    panel->SetParent(form);
    panel->SetAlign(ui::alClient);
    panel->SetBevelInner(ui::bvRaised);
    panel->SetBevelOuter(ui::bvLowered);
    // Two bevels take 4 pixels on each side, which leaves 261 x 95 for the children, starting at
    // 4,4.
    panel->SetBevelWidth(2);
    // Created out of order: the aligner sorts top-aligned controls by their Top.
    comments = Add(31, 32, ui::alTop);
    bottom = Add(72, 27, ui::alBottom);
    title = Add(4, 20, ui::alTop);
    spacer = Add(24, 7, ui::alTop);
  }

  ui::TLabel* Add(int top, int height, ui::TAlign align) {
    auto* label = new ui::TLabel(form);
    label->SetAutoSize(false);
    label->SetParent(panel);
    label->SetBounds(4, top, 261, height);
    // Comes last, so that the Top given above is already there when the panel sorts the label
    // among the others.
    label->SetAlign(align);
    return label;
  }

  ui::TForm* form;
  ui::TPanel* panel;
  ui::TLabel* comments;
  ui::TLabel* bottom;
  ui::TLabel* title;
  ui::TLabel* spacer;
};

TEST_F(PanelLayout, AlignedChildrenShareTheAreaInsideTheBevels) {
  EXPECT_EQ(panel->BoundsRect(), ui::Rect(0, 0, 269, 103));
  // From the top the labels stack to 4 + 20 = 24 and 24 + 7 = 31; the bottom one ends where the
  // area does, at 99, so it starts at 99 - 27 = 72.
  EXPECT_EQ(title->BoundsRect(), ui::Bounds(4, 4, 261, 20));
  EXPECT_EQ(spacer->BoundsRect(), ui::Bounds(4, 24, 261, 7));
  EXPECT_EQ(comments->BoundsRect(), ui::Bounds(4, 31, 261, 32));
  EXPECT_EQ(bottom->BoundsRect(), ui::Bounds(4, 72, 261, 27));
}

TEST_F(PanelLayout, BorderAndBevelsChangeTheAreaAndRealign) {
  panel->SetBorderStyle(ui::bsSingle);
  panel->SetBevelWidth(10);
  // The sunken border (2 pixels) lies outside the client area; each bevel takes 10.
  EXPECT_EQ(panel->ClientRect(), ui::Rect(0, 0, 265, 99));
  // The two bevels now take 20 on each side: 265 - 40 = 225 for the width, and 99 - 20 = 79 for
  // the lower end of the area.
  EXPECT_EQ(title->BoundsRect(), ui::Bounds(20, 20, 225, 20));
  EXPECT_EQ(bottom->BoundsRect(), ui::Bounds(20, 79 - 27, 225, 27));
  // Children are placed within the client area, which itself starts inside the border, 2 pixels in
  // from the panel's corner.
  EXPECT_EQ(panel->FormOrigin(), (ui::TPoint{2, 2}));

  panel->SetBevelInner(ui::bvNone);
  panel->SetBevelOuter(ui::bvNone);
  panel->SetBorderStyle(ui::bsNone);
  EXPECT_EQ(title->BoundsRect(), ui::Bounds(0, 0, 269, 20));
}

TEST_F(PanelLayout, HidingAnAlignedControlGivesItsRoomToTheOthers) {
  spacer->Hide();
  EXPECT_EQ(comments->Top(), 24);
  // The hidden spacer and the label that moved up now share Top 24; the one being shown has to go
  // first, or the two would change places.
  spacer->Show();
  EXPECT_EQ(comments->Top(), 31);
  EXPECT_EQ(spacer->Top(), 24);
}

// A control of no height shares its Top with the next one: given their bounds again, as
// a definition written and read back gives them, both keep their places.
TEST_F(PanelLayout, ControlsOfNoThicknessKeepTheirPlacesWhenTheirBoundsAreGivenBack) {
  // Top 30 sorts it after the spacer at 24 and before the comments at 31. It lands at 31 and,
  // having no height, leaves the comments there too.
  ui::TLabel* empty = Add(30, 0, ui::alTop);
  // Its lower edge at 100 is below the other bottom label's 99, so it is placed first, at 99, and
  // takes no room from that label.
  ui::TLabel* emptyBottom = Add(100, 0, ui::alBottom);
  const std::vector<ui::TLabel*> labels{comments, bottom, title, spacer, empty, emptyBottom};
  std::vector<ui::TRect> laidOut;
  for (ui::TLabel* label : labels)
    laidOut.push_back(label->BoundsRect());
  EXPECT_EQ(empty->BoundsRect(), ui::Bounds(4, 31, 261, 0));
  EXPECT_EQ(comments->Top(), 31);
  EXPECT_EQ(emptyBottom->BoundsRect(), ui::Bounds(4, 99, 261, 0));

  // Each call lays the panel out again, so a wrong choice between two equal positions would show
  // as labels that moved.
  for (ui::TLabel* label : labels)
    label->SetBounds(label->Left(), label->Top(), label->Width(), label->Height());
  for (std::size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i]->BoundsRect(), laidOut[i]) << "label " << i;
}

TEST_F(PanelLayout, AHugeBevelWidthCostsNoTimeAndLeavesNoRoom) {
  // Two bevels of this width on both sides come to 8000000000, more than a 32-bit int holds.
  panel->SetBevelWidth(2000000000);
  // Paints the panel, which must not take time in proportion to the bevel's width.
  App().ProcessMessages();
  EXPECT_EQ(title->Height(), 20);
  EXPECT_EQ(title->Width(), 0);
}

}  // namespace

namespace {

// A form with a panel, a label on it and two buttons, saved as ui_snapshot.png in the
// test's temporary directory for a person to look at.
TEST_F(UiTest, ASnapshotShowsTheClassicLook) {
  ui::TForm* form = ShownForm(260, 120);
  form->SetCaption("Snapshot");
  auto* panel = new ui::TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(8, 8, 244, 60);
  panel->SetBevelInner(ui::bvLowered);
  panel->SetBevelWidth(2);
  panel->SetBorderStyle(ui::bsSingle);
  auto* label = new ui::TLabel(form);
  label->SetParent(panel);
  label->SetAlign(ui::alTop);
  label->SetAlignment(ui::taCenter);
  label->SetCaption("A label on a panel");
  auto* ok = new ui::TButton(form);
  ok->SetParent(form);
  ok->SetBounds(8, 80, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  auto* other = new ui::TButton(form);
  other->SetParent(form);
  other->SetBounds(92, 80, 75, 25);
  other->SetCaption("&Cancel");
  // Takes the focus off the buttons, so the black frame checked below can only come from
  // SetDefault.
  form->SetActiveControl(nullptr);
  App().ProcessMessages();
  Display().SavePNG(form->WindowHandle(), ::testing::TempDir() + "ui_snapshot.png");

  const ui::TBitmap& image = form->Image();
  auto rgb = [](ui::TColor c) { return ui::ColorToRGB(c); };
  // The panel's sunken border: shadow at its top-left corner, white at the bottom-right.
  EXPECT_EQ(image.Pixel(8, 8), rgb(ui::clBtnShadow));
  // The panel's last pixel: 8 + 244 - 1 = 251 and 8 + 60 - 1 = 67.
  EXPECT_EQ(image.Pixel(251, 67), rgb(ui::clBtnHighlight));
  EXPECT_EQ(image.Pixel(9, 9), rgb(ui::cl3DDkShadow));
  // The default button's black frame, then its raised edge.
  EXPECT_EQ(image.Pixel(8, 80), rgb(ui::clBlack));
  EXPECT_EQ(image.Pixel(9, 81), rgb(ui::clBtnHighlight));
  // The button ends at 82,104. The frame takes that outermost ring, so the raised edge ends one
  // pixel further in.
  EXPECT_EQ(image.Pixel(81, 103), rgb(ui::cl3DDkShadow));
  // The other button has no frame: its edge is the highlight at its very corner.
  EXPECT_EQ(image.Pixel(92, 80), rgb(ui::clBtnHighlight));
  // The very last pixel, 92 + 75 - 1 and 80 + 25 - 1, as no frame pushes the edge inwards.
  EXPECT_EQ(image.Pixel(166, 104), rgb(ui::cl3DDkShadow));
  // Some caption pixels are dark inside the OK button's face.
  int dark = 0;
  // Stays 4 pixels clear of the button on all sides, so that its black frame is not counted as
  // text.
  for (int y = 84; y < 101; ++y) {
    for (int x = 12; x < 79; ++x)
      dark += image.Pixel(x, y) == rgb(ui::clBlack) ? 1 : 0;
  }
  // A low bound, because the exact number depends on the shapes of the letters in the font.
  EXPECT_GT(dark, 5);
}

}  // namespace
