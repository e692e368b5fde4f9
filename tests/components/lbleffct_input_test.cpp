/*
 * Tests when an effect label repaints and how it answers the mouse, on a label that counts its
 * paints. A table of cases runs one setter each and compares the count before the setter returns
 * with the count after a message cycle. The button mode tests watch the label's style switch
 * between raised and sunken. Some send input through the display to the form's window, so it
 * travels the whole way to the label, and others call the label's mouse methods directly to choose
 * the exact shift state and position.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "labels/LblEffct.h"
#include "tests/support/ui_fixture.h"

namespace {

using namespace labels;
using LabelTest = uitest::UiTest;

// An effect label that counts its paints.
class CountingLabel : public TLabelEffect {
 public:
  using TLabelEffect::TLabelEffect;
  // A running total, so setup code has to set it to zero once its own paints are done.
  int paints = 0;

 protected:
  void PaintContent() override {
    ++paints;
    TLabelEffect::PaintContent();
  }
};

// A 100 x 20 effect label at (10, 10) on a shown form.
class EffectLabelOnForm : public LabelTest {
 protected:
  EffectLabelOnForm() {
    form = ShownForm(200, 100);
    label = new CountingLabel(form);
    label->SetParent(form);
    // Comes before the bounds and the caption, so that the caption cannot resize the label and the
    // edges at 100 and 20 stay where the tests expect them.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 100, 20);
    label->SetCaption("Press");
    // Carries out the paints caused by showing the form and setting the label up, so that they are
    // not counted later.
    App().ProcessMessages();
    label->paints = 0;
  }

  // Display input goes to the form's window, not to the label. At() therefore adds the label's
  // offset, and At(5, 5) is (15, 15) in the window.
  platform::WindowId Window() const { return form->WindowHandle(); }
  // A point given in the label's client coordinates, in the window's.
  static platform::Point At(int x, int y) { return {10 + x, 10 + y}; }

  ui::TForm* form;
  CountingLabel* label;
};

struct RepaintCase {
  std::string name;
  std::function<void(TLabelEffect&)> start;
  std::function<void(TLabelEffect&)> assign;
  int paintsAtOnce;
  // Includes the paints made at once: 1 and then 2 means one immediate paint and one more in the
  // cycle.
  int paintsAfterTheCycle;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const RepaintCase& c, std::ostream* os) {
  *os << c.name;
}

class Repaints : public EffectLabelOnForm, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(Repaints, HappenAtOnceOrAtTheNextCycle) {
  GetParam().start(*label);
  // Flushes what the start step left pending, so the count covers the assignment alone.
  App().ProcessMessages();
  label->paints = 0;
  GetParam().assign(*label);
  EXPECT_EQ(label->paints, GetParam().paintsAtOnce) << "before the setter returned";
  App().ProcessMessages();
  EXPECT_EQ(label->paints, GetParam().paintsAfterTheCycle) << "after the paint cycle";
}

const auto kNothing = [](TLabelEffect&) {};

INSTANTIATE_TEST_SUITE_P(
    Table, Repaints,
    ::testing::Values(
        RepaintCase{"DepthByHand", kNothing, [](TLabelEffect& l) { l.SetDepthShadow(3); }, 1, 1},
        RepaintCase{"ColourByHand", kNothing, [](TLabelEffect& l) { l.SetColourShadow(ui::clRed); },
                    1, 1},
        // Each inner setter that changes its value repaints: two directions here.
        RepaintCase{"SunkenStyle", kNothing, [](TLabelEffect& l) { l.SetEffectStyle(esSunken); }, 2,
                    2},
        // A direction, a depth and the highlight colour.
        RepaintCase{"FlyingStyle", kNothing, [](TLabelEffect& l) { l.SetEffectStyle(esFlying); }, 3,
                    3},
        RepaintCase{"CustomStyleChangesNothingVisible", kNothing,
                    [](TLabelEffect& l) { l.SetEffectStyle(esCustom); }, 0, 0},
        // The highlight repaints at once, the font's colour at the next cycle.
        RepaintCase{"GoldScheme", kNothing, [](TLabelEffect& l) { l.SetColourScheme(csGold); }, 1,
                    2},
        RepaintCase{"ButtonOnARaisedLabel", kNothing, [](TLabelEffect& l) { l.SetAsButton(true); },
                    0, 0},
        RepaintCase{"ButtonOnASunkenLabel", [](TLabelEffect& l) { l.SetEffectStyle(esSunken); },
                    [](TLabelEffect& l) { l.SetAsButton(true); }, 2, 2},
        RepaintCase{"AngleAtTheNextCycle", kNothing, [](TLabelEffect& l) { l.SetAngle(90); }, 0, 1},
        RepaintCase{"SameValues", kNothing,
                    [](TLabelEffect& l) {
                      // These are the values a new label already has, so no setter here may paint,
                      // now or in the next cycle.
                      l.SetDepthShadow(1);
                      l.SetColourHighlight(ui::clWhite);
                      l.SetEffectStyle(esRaised);
                      l.SetColourScheme(csWindows);
                      l.SetAngle(0);
                    },
                    0, 0}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return info.param.name; });

class ButtonMode : public EffectLabelOnForm {
 protected:
  ButtonMode() {
    label->SetAsButton(true);
    // The handlers record names in order, which lets a test check both which events were raised
    // and which were held back.
    label->SetOnMouseDown([this](core::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
      events.push_back("down");
    });
    label->SetOnMouseMove(
        [this](core::TObject*, ui::TShiftState, int, int) { events.push_back("move"); });
    label->SetOnMouseUp([this](core::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
      events.push_back("up");
    });
    label->SetOnClick([this](core::TObject*) { events.push_back("click"); });
  }

  TEffectStyle StyleAfter(const std::function<void()>& input) {
    input();
    // The input is processed before the style is read, so the result is the state after the event.
    App().ProcessMessages();
    return label->EffectStyle();
  }

  std::vector<std::string> events;
};

TEST_F(ButtonMode, SinksWhileTheLeftButtonHoldsItOnTheLabel) {
  EXPECT_EQ(StyleAfter([&] { Display().MouseDown(Window(), At(5, 5)); }), esSunken);
  // The label is 100 wide, and x = 101 is the first column that counts as off it. The style rises
  // while the button is still held, and sinks again on the way back.
  EXPECT_EQ(StyleAfter([&] { Display().MouseMove(Window(), At(101, 5)); }), esRaised);
  // The right column and the bottom row count as on the button.
  EXPECT_EQ(StyleAfter([&] { Display().MouseMove(Window(), At(100, 20)); }), esSunken);
  EXPECT_EQ(StyleAfter([&] { Display().MouseUp(Window(), At(100, 20)); }), esRaised);
  EXPECT_TRUE(label->AsButton());
  // OnClick is the base's; the mouse events are not raised in button mode.
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonMode, AMoveWithAKeyHeldAndAReleaseOutsideLeaveItSunken) {
  EXPECT_EQ(StyleAfter([&] { Display().MouseDown(Window(), At(5, 5)); }), esSunken);
  // With Control down the shift state is no longer the left button alone, so the move to x = -1
  // does not raise the label. The release there does not either, because it is outside.
  Display().KeyDown(Window(), platform::kKeyControl);
  EXPECT_EQ(StyleAfter([&] { Display().MouseMove(Window(), At(-1, 5)); }), esSunken);
  EXPECT_EQ(StyleAfter([&] { Display().MouseUp(Window(), At(-1, 5)); }), esSunken);
}

TEST_F(ButtonMode, ReleasingTheRightButtonOnItRaisesIt) {
  Display().MouseDown(Window(), At(5, 5));
  // The left button is still held when the right one is released, so it is the release over the
  // label that raises it, whichever button it was.
  Display().MouseDown(Window(), At(6, 6), platform::MouseButton::Right);
  EXPECT_EQ(
      StyleAfter([&] { Display().MouseUp(Window(), At(6, 6), platform::MouseButton::Right); }),
      esRaised);
}

TEST_F(ButtonMode, AClickIsStillRaised) {
  Display().Click(Window(), At(50, 10));
  App().ProcessMessages();
  // Only the click is recorded: the press and release behind it were used by button mode.
  EXPECT_EQ(events, std::vector<std::string>{"click"});
  EXPECT_EQ(label->EffectStyle(), esRaised);
}

TEST_F(ButtonMode, ADisabledLabelDoesNotSink) {
  label->SetEnabled(false);
  // Called directly, so the label's own test of Enabled is what decides.
  label->MouseDown(ui::mbLeft, ui::TShiftState{ui::ssLeft}, 5, 5);
  EXPECT_EQ(label->EffectStyle(), esRaised);
  // Only presses look at Enabled.
  label->MouseMove(ui::TShiftState{ui::ssLeft}, 5, 5);
  EXPECT_EQ(label->EffectStyle(), esSunken);
}

TEST_F(ButtonMode, OtherPressesAndReleasesOutsideDoNothing) {
  label->MouseDown(ui::mbRight, ui::TShiftState{ui::ssRight}, 5, 5);
  EXPECT_EQ(label->EffectStyle(), esRaised);
  label->MouseDown(ui::mbLeft, ui::TShiftState{ui::ssLeft}, 500, 500);  // where is not asked
  EXPECT_EQ(label->EffectStyle(), esSunken);
  // One row below the last that counts, y = 20, so the label stays down.
  label->MouseUp(ui::mbLeft, {}, 5, 21);
  // This position is off the label, yet nothing changes, because a second button is held as well.
  label->MouseMove(ui::TShiftState{ui::ssLeft, ui::ssRight}, 500, 5);
  EXPECT_EQ(label->EffectStyle(), esSunken);
}

TEST_F(ButtonMode, TurnedOffItKeepsItsStyleAndRaisesTheMouseEvents) {
  label->MouseDown(ui::mbLeft, ui::TShiftState{ui::ssLeft}, 5, 5);
  label->SetAsButton(false);
  EXPECT_EQ(label->EffectStyle(), esSunken);
  // In button mode this release on the label would raise it. Now it just reaches the handler, and
  // the earlier press is missing from the events because the mode was still on.
  label->MouseUp(ui::mbLeft, {}, 5, 5);
  EXPECT_EQ(label->EffectStyle(), esSunken);
  EXPECT_EQ(events, std::vector<std::string>{"up"});
}

TEST_F(EffectLabelOnForm, WithoutButtonModeTheMouseEventsAreRaisedUnchanged) {
  std::vector<std::string> events;
  // Gives button, shift bits and position, so "down 0 8 5,5" is the left button with bits 8 at (5,
  // 5).
  auto describe = [](ui::TMouseButton b, ui::TShiftState s, int x, int y) {
    return std::to_string(static_cast<int>(b)) + " " + std::to_string(s.Bits()) + " " +
           std::to_string(x) + "," + std::to_string(y);
  };
  label->SetOnMouseDown(
      [&](core::TObject* sender, ui::TMouseButton b, ui::TShiftState s, int x, int y) {
        EXPECT_EQ(sender, label);
        events.push_back("down " + describe(b, s, x, y));
      });
  label->SetOnMouseMove([&](core::TObject*, ui::TShiftState s, int x, int y) {
    events.push_back("move " + std::to_string(s.Bits()) + " " + std::to_string(x) + "," +
                     std::to_string(y));
  });
  label->SetOnMouseUp([&](core::TObject*, ui::TMouseButton b, ui::TShiftState s, int x, int y) {
    events.push_back("up " + describe(b, s, x, y));
  });
  Display().MouseDown(Window(), At(5, 5));
  Display().MouseMove(Window(), At(101, 5));
  Display().MouseUp(Window(), At(101, 5));
  App().ProcessMessages();
  // The move and the release at x = 101 still arrive, in the label's own coordinates, because the
  // press began on it. The bits fall to 0 once the button is up.
  EXPECT_EQ(events, (std::vector<std::string>{"down 0 8 5,5", "move 8 101,5", "up 0 0 101,5"}));
  EXPECT_EQ(label->EffectStyle(), esRaised);
}

}  // namespace
