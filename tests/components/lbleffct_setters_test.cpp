/*
 * Pins down how the setters of TLabelEffect act on one another and how the label is streamed.
 * EffectState gathers the linked values into one comparable snapshot, so a table case states the
 * whole outcome of a call, side effects included. Each case prepares a fresh label with one step,
 * applies a second, and compares the snapshot with the expected one, mostly written as kNew plus a
 * few changes. The tests after the table use the label directly or read it from definition text,
 * covering defaults, published property order, angle handling and rejected values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/streaming.h"
#include "labels/LblEffct.h"
#include "tests/support/ui_fixture.h"

namespace {

using namespace labels;
using LabelTest = uitest::UiTest;
using ui::TColor;

// The values the effect setters steer, compared as one.
struct EffectState {
  // The order of the fields matters: StateOf, kNew and several table rows fill them by position.
  // The two directions, the two depths and the three colours share types, so swapping neighbours
  // would still compile.
  TEffectStyle style;
  TColourScheme scheme;
  TEffectDirection directionHighlight;
  TEffectDirection directionShadow;
  int depthHighlight;
  int depthShadow;
  TColor colourHighlight;
  TColor colourShadow;
  TColor fontColour;
  bool asButton;
  // Compares member by member, so a field added later takes part without further code. It still
  // has to be added to StateOf, kNew and PrintTo.
  bool operator==(const EffectState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the namespace of EffectState. The enum values index the name tables directly and must
// therefore be within their ranges.
void PrintTo(const EffectState& s, std::ostream* os) {
  *os << "{" << kEffectStyleNames[s.style] << ", " << kColourSchemeNames[s.scheme] << ", "
      << kEffectDirectionNames[s.directionHighlight] << "/"
      << kEffectDirectionNames[s.directionShadow] << ", depths " << s.depthHighlight << "/"
      << s.depthShadow << ", colours " << ui::ColorToString(s.colourHighlight) << "/"
      << ui::ColorToString(s.colourShadow) << ", font " << ui::ColorToString(s.fontColour)
      << (s.asButton ? ", button}" : "}");
}

// Reads through the public getters only, so it sees what a caller would see. The font colour comes
// from the label's font, which a scheme change also writes.
EffectState StateOf(const TLabelEffect& label) {
  return {label.EffectStyle(),     label.ColourScheme(),   label.DirectionHighlight(),
          label.DirectionShadow(), label.DepthHighlight(), label.DepthShadow(),
          label.ColourHighlight(), label.ColourShadow(),   label.Font().Color(),
          label.AsButton()};
}

// What a new label holds.
constexpr EffectState kNew{esRaised, csWindows,   edUpLeft,    edDownRight, 1,
                           1,        ui::clWhite, ui::clBlack, ui::clGray,  false};

// Takes the state by value, so the change is applied to a copy and kNew can serve as the base of
// many rows.
EffectState With(EffectState s, const std::function<void(EffectState&)>& change) {
  change(s);
  return s;
}

using Step = std::function<void(TLabelEffect&)>;

// One row of the table. Only the state after both steps is compared; the state between start and
// assign is not checked.
struct SetterCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  std::string name;
  Step start;
  Step assign;
  EffectState expected;
};

// Without this overload GoogleTest would fall back to dumping the raw bytes of the struct, as it
// has no other way to print the function objects.
void PrintTo(const SetterCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds the parameter through WithParamInterface because LabelTest already brings in testing::Test;
// TestWithParam would bring in a second copy of that base.
class EffectSetters : public LabelTest, public ::testing::WithParamInterface<SetterCase> {};

// Runs start and then assign on the same new label. The scheme rows are checked after every case,
// so a setter that spoils a row fails here even if the visible state is right.
TEST_P(EffectSetters, GiveTheResultingState) {
  TLabelEffect label(nullptr);
  GetParam().start(label);
  GetParam().assign(label);
  EXPECT_EQ(StateOf(label), GetParam().expected);
  // The custom row follows the effect colours; the named rows never change.
  EXPECT_EQ(label.SchemeColours(csCustom).highlight, label.ColourHighlight());
  // The row's text colour is not compared with the font, because the two may differ: a font colour
  // set by hand does not change the row.
  EXPECT_EQ(label.SchemeColours(csCustom).shadow, label.ColourShadow());
  EXPECT_EQ(label.SchemeColours(csSteel), (TSchemeColours{ui::clAqua, ui::clNavy, ui::clTeal}));
  EXPECT_EQ(label.SchemeColours(csText), (TSchemeColours{ui::clWhite, ui::clGray, ui::clBlack}));
}

// A case without preparation needs a callable that does nothing, since calling an empty
// std::function throws std::bad_function_call.
const Step kNothing = [](TLabelEffect&) {};

INSTANTIATE_TEST_SUITE_P(
    Table, EffectSetters,
    ::testing::Values(
        SetterCase{"NewLabel", kNothing, kNothing, kNew},
        SetterCase{"SameValueChangesNothing", kNothing,
                   [](TLabelEffect& l) {
                     // Each value equals the one the label already has. A setter that skipped the
                     // comparison would treat the call as a change by hand and move the style to
                     // esCustom or the scheme to csCustom.
                     l.SetDepthShadow(1);
                     l.SetDirectionHighlight(edUpLeft);
                     l.SetColourShadow(ui::clBlack);
                     l.SetEffectStyle(esRaised);
                     l.SetColourScheme(csWindows);
                   },
                   kNew},
        SetterCase{"DepthByHandEndsTheButton", [](TLabelEffect& l) { l.SetAsButton(true); },
                   [](TLabelEffect& l) { l.SetDepthShadow(3); },
                   With(kNew,
                        [](EffectState& s) {
                          // A depth set by hand no longer matches the raised style, so the style
                          // turns custom and the button flag drops back to false, the value it has
                          // in kNew.
                          s.style = esCustom;
                          s.depthShadow = 3;
                        })},
        SetterCase{"DirectionByHandIsCustom", kNothing,
                   [](TLabelEffect& l) { l.SetDirectionShadow(edDown); },
                   With(kNew,
                        [](EffectState& s) {
                          s.style = esCustom;
                          s.directionShadow = edDown;
                        })},
        SetterCase{"ColourByHandTakesTheCustomRowsTextColour",
                   [](TLabelEffect& l) { l.Font().SetColor(ui::clRed); },
                   [](TLabelEffect& l) { l.SetColourShadow(ui::clGray); },
                   With(kNew,
                        [](EffectState& s) {
                          // The gray font is not copied from the new shadow colour. It is the text
                          // colour of the custom row, which on a new label equals the Windows
                          // row's clGray, and it replaces the red set by hand.
                          s.scheme = csCustom;
                          s.colourShadow = ui::clGray;
                          s.fontColour = ui::clGray;
                        })},
        SetterCase{"FlyingUnderSteel",
                   [](TLabelEffect& l) { l.SetColourScheme(csSteel); },
                   [](TLabelEffect& l) { l.SetEffectStyle(esFlying); },
                   {esFlying, csSteel, edDownRight, edDownRight, 1, 5, ui::clNavy, ui::clNavy,
                    ui::clTeal, false}},
        SetterCase{"RaisedAfterFlyingRestoresTheSchemesHighlight",
                   [](TLabelEffect& l) {
                     // Flying overwrites the highlight with the shadow colour, clNavy here. Going
                     // back to raised can still give clAqua, because the named steel row keeps its
                     // own highlight.
                     l.SetColourScheme(csSteel);
                     l.SetEffectStyle(esFlying);
                   },
                   [](TLabelEffect& l) { l.SetEffectStyle(esRaised); },
                   {esRaised, csSteel, edUpLeft, edDownRight, 1, 1, ui::clAqua, ui::clNavy,
                    ui::clTeal, false}},
        SetterCase{"FlyingUnderCustomKeepsTheShadowColourAsHighlight",
                   [](TLabelEffect& l) {
                     // Choosing flying makes the highlight clMaroon, and the custom row follows
                     // it. The red is then stored nowhere, so returning to raised restores the
                     // directions and depths but leaves both colours maroon.
                     l.SetColourHighlight(ui::clRed);
                     l.SetColourShadow(ui::clMaroon);
                   },
                   [](TLabelEffect& l) {
                     l.SetEffectStyle(esFlying);
                     l.SetEffectStyle(esRaised);
                   },
                   With(kNew,
                        [](EffectState& s) {
                          s.scheme = csCustom;
                          s.colourHighlight = ui::clMaroon;
                          s.colourShadow = ui::clMaroon;
                        })},
        SetterCase{"SchemeUnderFlyingKeepsTheStyle",
                   [](TLabelEffect& l) { l.SetEffectStyle(esFlying); },
                   [](TLabelEffect& l) { l.SetColourScheme(csGold); },
                   {esFlying, csGold, edDownRight, edDownRight, 1, 5, ui::clYellow, ui::clBlack,
                    ui::clOlive, false}},
        SetterCase{"SelectingCustomReappliesItsTextColour",
                   [](TLabelEffect& l) {
                     // Picking gold also fills the custom row, so csCustom afterwards keeps the
                     // yellow highlight and puts olive back over the blue font. The shadow needs
                     // no entry below, since gold's is clBlack as in kNew.
                     l.SetColourScheme(csGold);
                     l.Font().SetColor(ui::clBlue);  // by hand: the scheme stays
                   },
                   [](TLabelEffect& l) { l.SetColourScheme(csCustom); },
                   With(kNew,
                        [](EffectState& s) {
                          s.scheme = csCustom;
                          s.colourHighlight = ui::clYellow;
                          s.fontColour = ui::clOlive;
                        })},
        SetterCase{"SunkenKeepsTheButton", [](TLabelEffect& l) { l.SetAsButton(true); },
                   [](TLabelEffect& l) { l.SetEffectStyle(esSunken); },
                   With(kNew,
                        [](EffectState& s) {
                          // Sunken is raised with the two directions exchanged; the depths stay 1
                          // and 1. A button can be raised or sunken, so the flag survives.
                          s.style = esSunken;
                          s.directionHighlight = edDownRight;
                          s.directionShadow = edUpLeft;
                          s.asButton = true;
                        })},
        SetterCase{"ShadowEndsTheButton", [](TLabelEffect& l) { l.SetAsButton(true); },
                   [](TLabelEffect& l) { l.SetEffectStyle(esShadow); },
                   With(kNew,
                        [](EffectState& s) {
                          // The highlight is switched off with edNone and depth 0, while the
                          // shadow keeps edDownRight and goes to depth 2. This is not a button's
                          // look, so asButton ends up false.
                          s.style = esShadow;
                          s.directionHighlight = edNone;
                          s.depthHighlight = 0;
                          s.depthShadow = 2;
                        })},
        SetterCase{"NoneFlattensEverything", [](TLabelEffect& l) { l.SetAsButton(true); },
                   [](TLabelEffect& l) { l.SetEffectStyle(esNone); },
                   With(kNew,
                        [](EffectState& s) {
                          s.style = esNone;
                          s.directionHighlight = edNone;
                          s.directionShadow = edNone;
                          s.depthHighlight = 0;
                          s.depthShadow = 0;
                        })},
        SetterCase{"CustomStyleChangesNoValue", [](TLabelEffect& l) { l.SetAsButton(true); },
                   [](TLabelEffect& l) { l.SetEffectStyle(esCustom); },
                   With(kNew, [](EffectState& s) { s.style = esCustom; })},
        SetterCase{"ButtonOnRaisesASunkenLabel",
                   [](TLabelEffect& l) { l.SetEffectStyle(esSunken); },
                   [](TLabelEffect& l) { l.SetAsButton(true); },
                   With(kNew, [](EffectState& s) { s.asButton = true; })},
        SetterCase{"ButtonOffKeepsTheStyle",
                   [](TLabelEffect& l) {
                     // The order matters: switching the button on raises the label, so sunken has
                     // to be chosen after it. Switching it off then clears the flag alone.
                     l.SetAsButton(true);
                     l.SetEffectStyle(esSunken);
                   },
                   [](TLabelEffect& l) { l.SetAsButton(false); },
                   With(kNew,
                        [](EffectState& s) {
                          s.style = esSunken;
                          s.directionHighlight = edDownRight;
                          s.directionShadow = edUpLeft;
                        })}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

TEST_F(LabelTest, ANewEffectLabelHasItsDefaultsAndWritesNoneOfItsOwnProperties) {
  TLabelEffect label(nullptr);
  EXPECT_EQ(label.Font().Name(), "Times New Roman");
  EXPECT_EQ(label.Font().Size(), 20);
  EXPECT_FALSE(label.ParentFont());
  EXPECT_TRUE(label.AutoSize());
  EXPECT_TRUE(label.Transparent());
  EXPECT_EQ(label.Angle(), 0);
  EXPECT_EQ(label.CosAngle(), 1.0);
  EXPECT_EQ(label.SinAngle(), 0.0);
  // Compares the bit pattern rather than the value within a tolerance, so a conversion factor that
  // is off by even the last bit fails.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(label.DegToRad()), 0x3F91DF46A2529D39u);
  // A new label's custom row starts as a copy of the Windows row, which is what the first colour
  // set by hand builds on.
  EXPECT_EQ(label.SchemeColours(csCustom), label.SchemeColours(csWindows));

  label.SetName("Effect1");
  std::string text = core::WriteComponent(label);
  // These are substrings, so "Depth" covers both depths and "Colour" both colours and
  // ColourScheme. The label's name and class contain "Effect", hence the longer "EffectStyle";
  // "Colour" does not match the inherited Color.
  for (const char* property :
       {"Depth", "Direction", "Colour", "EffectStyle", "AsButton", "Angle", "Transparent"})
    EXPECT_EQ(text.find(property), std::string::npos) << property << " in\n" << text;
  label.SetTransparent(false);
  EXPECT_NE(core::WriteComponent(label).find("Transparent = False"), std::string::npos);
}

TEST_F(LabelTest, TheClassPublishesItsOwnPropertiesThenTheInheritedOnes) {
  const core::TClassInfo* info = core::FindClass("TLabelEffect");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const core::TPropInfo& p : info->Properties())
    names.push_back(p.Name());
  // The comparison covers the order as well as the names. Angle stands before Alignment and
  // ColourScheme before Font, so definitions in this order set the value with side effects first
  // and the one it would overwrite later.
  const std::vector<std::string> expected{"Name",
                                          "Tag",
                                          "Left",
                                          "Top",
                                          "Width",
                                          "Height",
                                          "Cursor",
                                          "Hint",
                                          "DepthHighlight",
                                          "DepthShadow",
                                          "DirectionHighlight",
                                          "DirectionShadow",
                                          "ColourHighlight",
                                          "ColourShadow",
                                          "EffectStyle",
                                          "ColourScheme",
                                          "AsButton",
                                          "Angle",
                                          "Align",
                                          "Alignment",
                                          "AutoSize",
                                          "Caption",
                                          "Color",
                                          "DragCursor",
                                          "DragMode",
                                          "Enabled",
                                          "FocusControl",
                                          "Font",
                                          "ParentColor",
                                          "ParentFont",
                                          "ParentShowHint",
                                          "ShowAccelChar",
                                          "ShowHint",
                                          "Transparent",
                                          "Visible",
                                          "WordWrap",
                                          "OnClick",
                                          "OnDblClick",
                                          "OnDragDrop",
                                          "OnDragOver",
                                          "OnEndDrag",
                                          "OnMouseDown",
                                          "OnMouseMove",
                                          "OnMouseUp"};
  EXPECT_EQ(names, expected);
  // The default is kept as an ordinal, so 1 means True; a transparent label therefore leaves the
  // property out when written.
  EXPECT_EQ(info->FindProperty("Transparent")->Default(), 1);
}

TEST_F(LabelTest, TheDialogTitlesDefinitionEndsSunkenInTheTextScheme) {
  auto root = core::ReadNewComponent(R"(object MsgTitle: TLabelEffect
  Left = 4
  Top = 4
  Width = 261
  Height = 20
  DirectionHighlight = edDownRight
  DirectionShadow = edUpLeft
  ColourShadow = clGray
  EffectStyle = esSunken
  ColourScheme = csText
  Align = alTop
  Alignment = taCenter
  Caption = 'MsgTitle'
  Font.Color = clNavy
  Font.Height = -16
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  ParentFont = False
  Transparent = True
end
)",
                                     "MsgTitle.dfm");
  auto* title = dynamic_cast<TLabelEffect*>(root.get());
  ASSERT_NE(title, nullptr);
  // The font is clNavy, not the text scheme's clBlack, because Font.Color comes after ColourScheme
  // in the definition. The scheme also replaces the custom colours that the earlier lines led to.
  EXPECT_EQ(StateOf(*title), (EffectState{esSunken, csText, edDownRight, edUpLeft, 1, 1,
                                          ui::clWhite, ui::clGray, ui::clNavy, false}));
  // The custom row holds a copy of the text scheme, including its black text colour, although the
  // font itself is navy.
  EXPECT_EQ(title->SchemeColours(csCustom), (TSchemeColours{ui::clWhite, ui::clGray, ui::clBlack}));
  EXPECT_EQ(title->Alignment(), ui::taCenter);
  EXPECT_EQ(title->Angle(), 0);
  EXPECT_TRUE(title->Transparent());
  EXPECT_TRUE(title->AutoSize());
  EXPECT_EQ(title->Font().Height(), -16);
  EXPECT_FALSE(title->ParentFont());
}

TEST_F(LabelTest, AStoredAlignmentWinsOverTheAnglesLeftJustification) {
  auto root = core::ReadNewComponent(
      "object Rotated: TLabelEffect\n  Angle = 45\n  Alignment = taCenter\nend\n", "Rotated.dfm");
  auto* label = dynamic_cast<TLabelEffect*>(root.get());
  ASSERT_NE(label, nullptr);
  // A nonzero angle left-justifies the label when set, so the centred alignment holds only because
  // it is applied after the angle.
  EXPECT_EQ(label->Angle(), 45);
  EXPECT_EQ(label->Alignment(), ui::taCenter);
  EXPECT_TRUE(label->Transparent());  // not stored: the default holds
}

TEST_F(LabelTest, AngleCachesItsCosineAndSineAndLeftJustifies) {
  TLabelEffect label(nullptr);
  label.SetAlignment(ui::taRightJustify);
  label.SetAngle(90);
  EXPECT_EQ(label.SinAngle(), 1.0);
  // The nearest double to a right angle lies slightly below it, so its cosine is about 6.1e-17
  // rather than zero. The bound and the sign check together pin this residue, and rounding it to 0
  // would fail.
  EXPECT_NEAR(label.CosAngle(), 0.0, 1e-16);
  EXPECT_GT(label.CosAngle(), 0.0);
  EXPECT_EQ(label.Alignment(), ui::taLeftJustify);
  label.SetAlignment(ui::taCenter);
  label.SetAngle(0);
  EXPECT_EQ(label.CosAngle(), 1.0);
  EXPECT_EQ(label.SinAngle(), 0.0);
  // Setting the angle to 0 leaves the alignment alone; at 90 the same setter changed
  // taRightJustify to taLeftJustify.
  EXPECT_EQ(label.Alignment(), ui::taCenter);
  label.SetAngle(270);
  EXPECT_EQ(label.SinAngle(), -1.0);
  EXPECT_LT(label.CosAngle(), 0.0);
}

TEST_F(LabelTest, ValuesOutsideTheirTypesRangeAreRejected) {
  TLabelEffect label(nullptr);
  // The value has to be checked before anything is assigned. Otherwise a refused depth could
  // already have turned the style to esCustom, which the comparison with kNew below would reveal.
  EXPECT_THROW(label.SetDepthShadow(11), ERangeError);
  EXPECT_THROW(label.SetAngle(360), ERangeError);
  // The casts are needed because a plain integer does not convert to an enumeration, and they let
  // a value without a name reach the setter's own check.
  EXPECT_THROW(label.SetDirectionHighlight(static_cast<TEffectDirection>(9)), ERangeError);
  EXPECT_THROW(label.SetEffectStyle(static_cast<TEffectStyle>(6)), ERangeError);
  EXPECT_THROW(label.SetColourScheme(static_cast<TColourScheme>(6)), ERangeError);
  EXPECT_EQ(StateOf(label), kNew);
  EXPECT_EQ(label.Angle(), 0);
  // The same bad depth inside a definition surfaces as EReadError instead of ERangeError, so code
  // that loads definitions has to catch the reader's exception type.
  EXPECT_THROW(core::ReadNewComponent("object L: TLabelEffect\n  DepthShadow = 11\nend\n", "L.dfm"),
               core::EReadError);
}

}  // namespace
