/*
 * Feeds form definitions as text to the reader, inspects the component tree that results, and has
 * the writer turn trees back into text compared character for character. One canonical definition
 * drives the basic reading and round-trip tests, and a table of broken definitions drives a single
 * test that checks the exact message and the state of the root afterwards. The remaining tests
 * build small forms in code or text to pin down stored rules, setter order, string spelling,
 * naming of new roots and lookup of registered definitions. The setter log and the registered
 * definitions are reached through free functions and are not tied to one form, so they can carry
 * over between tests in one process.
 */
#include "core/streaming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/sysutils.h"
#include "testclasses.h"

namespace {

using namespace testclasses;

// Every kind of value, nested boxes, forward references and a design position, in the
// form the writer gives it: reading it and writing it back gives it again.
const char kCanonical[] = R"(object Form1: TTestForm
  Left = 10
  Top = 20
  object Box1: TBox
    Left = 4
    object Glass1: TGlassBox
      Top = 2
      Transparent = False
    end
  end
  object Gadget1: TGadget
    Caption = 'It''s'#13#10'two lines'
    Count = 3
    Shape = shStar
    Flat = True
    Shade = shRed
    Version = 2
    Pen.Width = 5
    Pen.Styles = [psDash, psDot]
    ParentPen = False
    Buddy = Gadget2
    Data = {
      0001FF}
    OnClick = GadgetClick
    OnMouseDown = GadgetMouseDown
    Left = 80
    Top = 32
  end
  object Gadget2: TStrictGadget
    Shade = 12345
    Version = 1
    Buddy = Gadget1
  end
end
)";

// Covers the reader's work after parsing: creating components, placing them, binding fields and
// events by name, and resolving references.
TEST(FormReader, BuildsTheComponentsAndBindsFieldsEventsAndReferences) {
  TTestForm form(nullptr);
  // The text comes from the second argument; the third names the source, which is what error
  // messages begin with.
  core::ReadComponent(form, kCanonical, "Canonical.dfm");
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Left(), 10);
  // The four are Box1, Glass1, Gadget1 and Gadget2. Glass1 is nested in Box1 in the text, yet the
  // root owns it: nesting sets the parent, not the owner. That is why FindComponent on the form
  // finds it below.
  ASSERT_EQ(form.ComponentCount(), 4);
  ASSERT_NE(form.Box1, nullptr);
  ASSERT_NE(form.Gadget1, nullptr);
  EXPECT_EQ(form.Box1, form.FindComponent("Box1"));
  EXPECT_EQ(form.Box1->Parent(), &form);
  auto* glass = dynamic_cast<TGlassBox*>(form.FindComponent("Glass1"));
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->Parent(), form.Box1);
  EXPECT_FALSE(glass->Transparent());

  TGadget& g = *form.Gadget1;
  // In the definition a doubled quote inside a string stands for one quote, and #13#10 adds a
  // carriage return and a line feed between the two quoted parts.
  EXPECT_EQ(g.Caption(), "It's\r\ntwo lines");
  EXPECT_EQ(g.Shape(), TShape::shStar);
  // The identifier shRed is turned into its number here. Gadget2's Shade of 12345 is written as a
  // plain number in the same definition, so the property takes both forms.
  EXPECT_EQ(g.Shade(), 0xFF);
  EXPECT_EQ(g.Pen()->Width(), 5);
  EXPECT_EQ(g.Pen()->Styles(), (TPenStyles{TPenStyle::psDash, TPenStyle::psDot}));
  EXPECT_EQ(g.Data(), (std::vector<std::uint8_t>{0x00, 0x01, 0xFF}));
  // A gadget's Left and Top arrive in DesignLeft and DesignTop, whereas the same names on the form
  // set its own Left and Top.
  EXPECT_EQ(g.DesignLeft(), 80);
  EXPECT_EQ(g.DesignTop(), 32);
  auto* g2 = dynamic_cast<TStrictGadget*>(form.FindComponent("Gadget2"));
  ASSERT_NE(g2, nullptr);
  EXPECT_EQ(g.Buddy(), g2);  // a forward reference
  EXPECT_EQ(g2->Buddy(), &g);

  // Calling the events proves that the names in the text were bound to the methods of this very
  // form: its clicks and mouse lists record the calls.
  g.OnClick()(&g);
  g.OnMouseDown()(&g, core::TMouseButton::mbLeft, {}, 1, 2);
  EXPECT_EQ(form.clicks, std::vector<core::TObject*>{&g});
  EXPECT_EQ(form.mouse, std::vector<std::string>{"TGadget 0 0 1,2"});

  // Loaded must run once per component, while the loading flag is still set, and the flag must be
  // down on gadget and form once ReadComponent returns. Code in a Loaded override can therefore
  // still tell that it runs as part of reading.
  EXPECT_EQ(g.loadedCalls, 1);
  EXPECT_TRUE(g.loadingSeenInLoaded);
  EXPECT_FALSE(g.IsLoading());
  EXPECT_FALSE(form.IsLoading());
}

// Two passes: the first compares the writer's output with the canonical text, the second reads
// that output into a fresh form and writes it again. Because the comparison is exact, a change in
// property order, indentation or the spelling of a value needs the canonical text changed with it.
TEST(FormWriter, WritesWhatItReadsAndReadsWhatItWrites) {
  TTestForm first(nullptr);
  core::ReadComponent(first, kCanonical, "Canonical.dfm");
  std::string written = core::WriteComponent(first);
  EXPECT_EQ(written, kCanonical);
  TTestForm second(nullptr);
  core::ReadComponent(second, written, "Written.dfm");
  EXPECT_EQ(core::WriteComponent(second), kCanonical);
}

// Starts from untouched components, then changes values in two steps: first ones that must leave
// the text as it was, then ones that must appear in it.
TEST(FormWriter, WritesOnlyWhatTheStoredRulesAsk) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* g = new TGadget(&form);
  g->SetName("G");
  auto* box = new TGlassBox(&form);
  box->SetName("Glass");
  // Glass is created after G but is written before it. Glass has the form as its parent, while G
  // is merely owned by it, and the writer puts the placed component first.
  box->SetParentComponent(&form);
  // Version appears even for a gadget nobody has changed, so it is stored unconditionally here,
  // while the other properties are left out at their initial values.
  const std::string fresh =
      "object Form1: TTestForm\n"
      "  object Glass: TGlassBox\n"
      "  end\n"
      "  object G: TGadget\n"
      "    Version = 1\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(core::WriteComponent(form), fresh);

  // None of these three changes may show: About is not stored, the empty caption is not written,
  // and the pen's width is held back by ParentPen.
  g->SetAbout("never written");
  g->SetCaption("");
  g->Pen()->SetWidth(9);  // not written while ParentPen is True
  EXPECT_EQ(core::WriteComponent(form), fresh);

  g->SetCaption("Hello");
  g->SetVisible(false);
  // Releases the width set earlier: Pen.Width = 9 now appears although it is not set again, so the
  // rule hid the value without discarding it.
  g->SetParentPen(false);
  g->SetOnClick([](core::TObject*) {});  // set in code: no name to write
  g->SetDesignLeft(-5);
  EXPECT_EQ(core::WriteComponent(form),
            "object Form1: TTestForm\n"
            "  object Glass: TGlassBox\n"
            "  end\n"
            "  object G: TGadget\n"
            "    Caption = 'Hello'\n"
            "    Visible = False\n"
            "    Version = 1\n"
            "    Pen.Width = 9\n"
            "    ParentPen = False\n"
            "    Left = -5\n"
            "  end\n"
            "end\n");
}

// Values must not be collected and applied in declaration order, nor may a repeated property be
// merged: Caption is set to b and later to c, with Count and the pen's width set in between. The
// text also mixes letter case in caption, PEN.width and false, which must be accepted.
TEST(FormReader, AppliesValuesThroughTheSettersInTheOrderWritten) {
  TTestForm form(nullptr);
  // The log is not owned by the form, so entries left by earlier reads would otherwise come before
  // the expected ones.
  SetterLog().clear();
  core::ReadComponent(form,
                      "object Form1: TTestForm\n"
                      "  object G: TGadget\n"
                      "    Shape = shSquare\n"
                      "    caption = 'b'\n"
                      "    Count = 2\n"
                      "    PEN.width = 4\n"
                      "    Caption = 'c'\n"
                      "    Flat = false\n"
                      "  end\n"
                      "end\n",
                      "Order.dfm");
  EXPECT_EQ(SetterLog(), (std::vector<std::string>{"G.Shape=shSquare", "G.Caption=b", "G.Count=2",
                                                   "Pen.Width=4", "G.Caption=c", "G.Flat=False"}));
}

// The text is a std::string rather than a char pointer because one case holds a NUL byte, which
// would end a C string early; that case passes its length explicitly.
struct MalformedCase {
  const char* what;
  std::string text;
  const char* error;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter,
// so a failing case is reported by its description instead of a dump of its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.what;
}

class MalformedDefinition : public testing::TestWithParam<MalformedCase> {};

// Each malformed definition raises one EReadError naming source, line, column and
// fault, and the root keeps nothing the reader created.
TEST_P(MalformedDefinition, RaisesAReadErrorWithItsPosition) {
  const MalformedCase& c = GetParam();
  TTestForm form(nullptr);
  form.SetName("Before");
  // Gives the root something of its own to keep, so that removing too much shows as well as
  // removing too little. The cases that clash with the name Existing depend on it too.
  auto* existing = new TGadget(&form);
  existing->SetName("Existing");
  try {
    core::ReadComponent(form, c.text, "Bad.dfm");
    FAIL() << "no error for " << c.what;
  } catch (const core::EReadError& e) {
    EXPECT_EQ(e.Message(), c.error) << c.what;
  }
  // A failed read must leave just the gadget added above. Whatever the reader had created by then,
  // even several objects deep, has to be gone.
  EXPECT_EQ(form.ComponentCount(), 1) << c.what;
  EXPECT_EQ(form.Name(), "Before");
  // Fields and the list of children are checked apart from the component count, since either could
  // still point at a component that was freed when the read failed.
  EXPECT_EQ(form.Gadget1, nullptr);
  EXPECT_EQ(form.Box1, nullptr);
  EXPECT_TRUE(form.Children().empty());
  EXPECT_FALSE(form.IsLoading());
}

// Lines and columns count from 1. A bad value is reported where the value starts, so in "  Left =
// 'a'" that is column 10; a setter that raises is reported at the property name. A missing end is
// reported where the text stops: four lines ending in a line break give 5:1. Columns count
// characters, not bytes, so each two-byte letter in the string case adds one, which puts the stray
// Left at column 29.
const MalformedCase kMalformed[] = {
    {"empty text", "  \n", "Bad.dfm:2:1: the definition is empty: expected 'object'"},
    {"no object keyword", "thing Form1: TTestForm\nend\n",
     "Bad.dfm:1:1: expected 'object', found 'thing'"},
    {"another class", "object Form1: TGadget\nend\n",
     "Bad.dfm:1:15: the definition is of TGadget, but it is read into a TTestForm"},
    {"unknown class", "object Form1: TTestForm\n  object X: TNope\n  end\nend\n",
     "Bad.dfm:2:13: unknown class 'TNope'"},
    {"unknown property", "object Form1: TTestForm\n  Foo = 1\nend\n",
     "Bad.dfm:2:3: unknown property 'Foo' of TTestForm"},
    {"unknown sub-property",
     "object Form1: TTestForm\n  object G: TGadget\n    Pen.Colour = 1\n  end\nend\n",
     "Bad.dfm:3:5: unknown property 'Colour' of TPen"},
    {"sub-property of a plain value",
     "object Form1: TTestForm\n  object G: TGadget\n    Count.X = 1\n  end\nend\n",
     "Bad.dfm:3:5: property Count of TGadget has no properties of its own"},
    {"string for an integer", "object Form1: TTestForm\n  Left = 'a'\nend\n",
     "Bad.dfm:2:10: Left expects an integer, not a string"},
    {"identifier for a plain integer", "object Form1: TTestForm\n  Left = clRed\nend\n",
     "Bad.dfm:2:10: Left expects an integer, not an identifier"},
    {"unknown integer identifier",
     "object Form1: TTestForm\n  object G: TGadget\n    Shade = shBlue\n  end\nend\n",
     "Bad.dfm:3:13: 'shBlue' is not a value of Shade"},
    {"out of range", "object Form1: TTestForm\n  object G: TGadget\n    Count = 11\n  end\nend\n",
     "Bad.dfm:3:13: value 11 is out of range for Count (0..10)"},
    {"unknown enumeration identifier",
     "object Form1: TTestForm\n  object G: TGadget\n    Shape = shOval\n  end\nend\n",
     "Bad.dfm:3:13: 'shOval' is not a value of TShape (shRound, shSquare, shStar)"},
    {"unknown set element",
     "object Form1: TTestForm\n  object G: TGadget\n    Pen.Styles = [psDash, psWavy]\n"
     "  end\nend\n",
     "Bad.dfm:3:27: 'psWavy' is not a value of TPenStyle (psSolid, psDash, psDot)"},
    {"not a Boolean", "object Form1: TTestForm\n  object G: TGadget\n    Flat = Yes\n  end\nend\n",
     "Bad.dfm:3:12: Flat expects True or False, not an identifier"},
    {"value for an object",
     "object Form1: TTestForm\n  object G: TGadget\n    Pen = 1\n  end\nend\n",
     "Bad.dfm:3:5: Pen is an object: set its properties one by one (Pen.Name = ...)"},
    {"missing end", "object Form1: TTestForm\n  object G: TGadget\n    Count = 1\nend\n",
     "Bad.dfm:5:1: missing 'end' of object Form1 (begun at line 1)"},
    {"unterminated string",
     "object Form1: TTestForm\n  object G: TGadget\n    Caption = 'abc\n  end\nend\n",
     "Bad.dfm:3:15: unterminated string"},
    {"unterminated at a carriage return",
     "object Form1: TTestForm\n  object G: TGadget\n    Caption = 'abc\r\n  end\nend\n",
     "Bad.dfm:3:15: unterminated string"},
    {"columns count the characters of a string",
     "object Form1: TTestForm\n  object G: TGadget\n    Caption = "
     "'\xC3\xA9\xC3\xA9''x'#65'\xC3\xBC' "
     "Left\n",
     "Bad.dfm:3:29: expected a line break after the value of Caption, found 'Left'"},
    {"string joined to nothing",
     "object Form1: TTestForm\n  object G: TGadget\n    Caption = 'abc' +\n  end\nend\n",
     "Bad.dfm:4:3: expected a string after '+', found 'end'"},
    {"unbound event",
     "object Form1: TTestForm\n  object G: TGadget\n    OnClick = Nope\n  end\nend\n",
     "Bad.dfm:3:15: event OnClick: TTestForm has no published method 'Nope'"},
    {"event of another shape",
     "object Form1: TTestForm\n  object G: TGadget\n    OnClick = GadgetMouseDown\n  end\nend\n",
     "Bad.dfm:3:15: event OnClick: method GadgetMouseDown of TTestForm takes other parameters"},
    {"unknown reference",
     "object Form1: TTestForm\n  object G: TGadget\n    Buddy = Nobody\n  end\nend\n",
     "Bad.dfm:3:13: unknown component 'Nobody' for Buddy"},
    {"reference of another class",
     "object Form1: TTestForm\n  object G: TGadget\n    Buddy = Box1\n  end\n"
     "  object Box1: TBox\n  end\nend\n",
     "Bad.dfm:3:13: Buddy cannot refer to Box1, a TBox"},
    {"duplicate name",
     "object Form1: TTestForm\n  object G: TGadget\n  end\n  object g: TGadget\n  end\nend\n",
     "Bad.dfm:4:10: duplicate component name 'g'"},
    {"name of the root",
     "object Form1: TTestForm\n  object G: TGadget\n  end\n  object form1: TGadget\n  end\nend\n",
     "Bad.dfm:4:10: duplicate component name 'form1'"},
    {"component renamed to the root's name",
     "object F: TTestForm\n  object G: TGadget\n    Name = 'F'\n  end\nend\n",
     "Bad.dfm:3:5: cannot set Name: A component named F already exists"},
    {"root renamed to a component's name", "object Form1: TTestForm\n  Name = 'existing'\nend\n",
     "Bad.dfm:2:3: cannot set Name: A component named existing already exists"},
    {"box on a gadget",
     "object Form1: TTestForm\n  object G: TGadget\n    object B: TBox\n    end\n  end\nend\n",
     "Bad.dfm:3:5: cannot place B: A TBox can only be placed on a box, not on a TGadget"},
    {"name of a component the root had",
     "object Form1: TTestForm\n  object Existing: TGadget\n  end\nend\n",
     "Bad.dfm:2:10: duplicate component name 'Existing'"},
    {"field of another class", "object Form1: TTestForm\n  object Gadget1: TBox\n  end\nend\n",
     "Bad.dfm:2:3: field Gadget1 of TTestForm is a TGadget, but the definition makes it a TBox"},
    {"setter raises",
     "object Form1: TTestForm\n  object G: TStrictGadget\n    Count = -1\n  end\nend\n",
     "Bad.dfm:3:5: cannot set Count: Count cannot be negative"},
    {"two values on a line", "object Form1: TTestForm\n  Left = 1 Top = 2\nend\n",
     "Bad.dfm:2:12: expected a line break after the value of Left, found 'Top'"},
    {"missing equals", "object Form1: TTestForm\n  Left 1\nend\n",
     "Bad.dfm:2:8: expected '=' after the property name Left, found the number 1"},
    {"missing value", "object Form1: TTestForm\n  Left =\nend\n",
     "Bad.dfm:3:1: expected a value, found 'end'"},
    {"property after an object",
     "object Form1: TTestForm\n  object G: TGadget\n  end\n  Left = 1\nend\n",
     "Bad.dfm:4:3: property Left follows a nested object: properties come first"},
    {"trailing text", "object Form1: TTestForm\nend\nobject X: TBox\nend\n",
     "Bad.dfm:3:1: unexpected text after the final 'end': 'object'"},
    {"odd binary", "object Form1: TTestForm\n  object G: TGadget\n    Data = {ABC}\n  end\nend\n",
     "Bad.dfm:3:12: binary data has an odd number of hexadecimal digits"},
    {"unterminated binary", "object Form1: TTestForm\n  object G: TGadget\n    Data = {AB\n",
     "Bad.dfm:3:12: unterminated binary data: '}' is missing"},
    {"not hexadecimal", "object Form1: TTestForm\n  object G: TGadget\n    Data = {AX}\n",
     "Bad.dfm:3:14: binary data holds hexadecimal digits only"},
    {"number too large", "object Form1: TTestForm\n  Left = 99999999999999999999\nend\n",
     "Bad.dfm:2:10: the number is too large"},
    {"fraction", "object Form1: TTestForm\n  Left = 1.5\nend\n",
     "Bad.dfm:2:10: numbers with a fraction are not supported"},
    {"surrogate character code",
     "object Form1: TTestForm\n  object G: TGadget\n    Caption = #55296\n",
     "Bad.dfm:3:15: character code out of range"},
    {"stray character", "object Form1: TTestForm\n  Left = 1\n  ;\nend\n",
     "Bad.dfm:3:3: unexpected character ';'"},
    {"control byte", "object Form1: TTestForm\n  \x01\nend\n",
     "Bad.dfm:2:3: unexpected character #1"},
    {"NUL byte", std::string("object Form1: TTestForm\n  \0\nend\n", 31),
     "Bad.dfm:2:3: unexpected character #0"},
    {"design position that is no number",
     "object Form1: TTestForm\n  object G: TGadget\n    Left = True\n  end\nend\n",
     "Bad.dfm:3:12: Left expects an integer"},
    {"design position out of range",
     "object Form1: TTestForm\n  object G: TGadget\n    Top = 3000000000\n  end\nend\n",
     "Bad.dfm:3:11: value 3000000000 is out of range for Top (-2147483648..2147483647)"},
    {"list value", "object Form1: TTestForm\n  Left = (1 2)\nend\n",
     "Bad.dfm:2:10: lists '( ... )' are not supported"},
};

// Each row runs as a test of its own with a fresh form, so one failing row does not hide the
// others. The rows are numbered by position, so inserting one in the middle shifts the numbers in
// the names of those after it.
INSTANTIATE_TEST_SUITE_P(Table, MalformedDefinition, testing::ValuesIn(kMalformed));

TEST(FormReader, RejectsNestingDeeperThanItsLimit) {
  std::string text = "object Form1: TTestForm\n";
  for (int i = 0; i < 200; ++i)
    text += "object B" + core::IntToStr(i) + ": TBox\n";
  TTestForm form(nullptr);
  try {
    core::ReadComponent(form, text, "Deep.dfm");
    FAIL();
  } catch (const core::EReadError& e) {
    EXPECT_EQ(e.Message(), "Deep.dfm:101:1: objects are nested more than 100 deep");
  }
}

TEST(FormReader, CreatesANewRootThroughTheRegistry) {
  // Declared before the pointers, so it is destroyed after them. Each form is both owned by this
  // component and held by a unique_ptr; freeing the form first takes it off the owner's list, so
  // it is not deleted twice.
  core::TComponent owner(nullptr);
  const char text[] = "object Form1: TTestForm\n  object Gadget1: TGadget\n  end\nend\n";
  std::unique_ptr<core::TComponent> first = core::ReadNewComponent(text, "New.dfm", &owner);
  auto* form = dynamic_cast<TTestForm*>(first.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), &owner);
  EXPECT_NE(form->Gadget1, nullptr);
  // A second form of the same owner takes the next free name.
  std::unique_ptr<core::TComponent> second = core::ReadNewComponent(text, "New.dfm", &owner);
  // Form1 is already taken by the first form under the same owner, so the reader adds a suffix
  // instead of raising an error.
  EXPECT_EQ(second->Name(), "Form1_1");
  EXPECT_EQ(owner.ComponentCount(), 2);
  // ... and not one its own components take.
  std::unique_ptr<core::TComponent> third = core::ReadNewComponent(
      "object Form1: TTestForm\n  object form1_2: TGadget\n  end\nend\n", "New.dfm", &owner);
  // Form1 and Form1_1 belong to the first two forms, and Form1_2 would clash with the form's own
  // gadget form1_2, as names are compared without regard to case. The next free name is Form1_3.
  EXPECT_EQ(third->Name(), "Form1_3");
  // Brings the owner back to two components, the number expected after the failing reads below.
  third.reset();

  EXPECT_THROW(core::ReadNewComponent("object X: TUnknown\nend\n", "New.dfm", &owner),
               core::EReadError);
  // Here the class is known and the fault lies in a property value, so a root may already exist
  // when the read fails. The count that follows shows that it does not stay with the owner.
  EXPECT_THROW(core::ReadNewComponent("object X: TTestForm\n  Left = x\nend\n", "New.dfm", &owner),
               core::EReadError);
  EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(FormText, SpellsStringsAndBytesTheWayItReadsThem) {
  // The samples cover an empty string, quotes that must be doubled, control characters, a NUL kept
  // by the explicit length of 10, and multi-byte characters. The last two are too long for one
  // line; the final one has two-byte characters in its middle, so a split that cut through one
  // would have to rejoin exactly.
  const std::string texts[] = {
      "",
      "plain",
      "it's 'quoted'",
      "\r\n\tcontrol\x7F",
      std::string("nul\0inside", 10),
      "caf\xC3\xA9 \xE2\x82\xAC",
      std::string(150, 'x'),
      std::string(63, 'a') + "\xC3\xA9\xC3\xA9" + std::string(70, 'b'),
  };
  for (const std::string& text : texts) {
    TTestForm form(nullptr);
    form.SetName("F");
    auto* g = new TGadget(&form);
    g->SetName("G");
    g->SetCaption(text);
    // The same bytes go through the binary form as well, so its line breaking is tested at these
    // lengths too.
    g->SetData(std::vector<std::uint8_t>(text.begin(), text.end()));
    std::string written = core::WriteComponent(form);
    TTestForm read(nullptr);
    core::ReadComponent(read, written, "Strings.dfm");
    auto* back = dynamic_cast<TGadget*>(read.FindComponent("G"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Caption(), text) << written;
    EXPECT_EQ(back->Data(), std::vector<std::uint8_t>(text.begin(), text.end())) << written;
    // Walks the text line by line and measures each line in bytes, without its line break. It
    // relies on the text ending in a line break: then the last step sets at to the size and the
    // loop stops.
    for (std::size_t at = 0, next; at < written.size(); at = next + 1) {
      next = written.find('\n', at);
      EXPECT_LE(next - at, 80u) << "a long line in\n" << written;
    }
  }
}

// Reads spellings that the writer's own output elsewhere in these tests does not use: hexadecimal
// numbers and codes, a signed hexadecimal number, binary data with blanks and mixed case, and a
// final end without a line break.
TEST(FormText, ReadsCodesJoinsAndHexadecimal) {
  TTestForm form(nullptr);
  core::ReadComponent(form,
                      "object Form1: TTestForm\n"
                      "  Left = $1F\n"
                      "  Top = -$10\n"
                      "  object G: TGadget\n"
                      "    Caption = 'a'#65#$42'''' +\n"
                      "      #$20AC'z'\n"
                      "    Data = {\n"
                      "      0a 1B\n"
                      "      ff}\n"
                      "    Pen.Styles = []\n"
                      "  end\n"
                      "end",
                      "Codes.dfm");
  EXPECT_EQ(form.Left(), 31);
  EXPECT_EQ(form.Top(), -16);
  auto* g = dynamic_cast<TGadget*>(form.FindComponent("G"));
  ASSERT_NE(g, nullptr);
  // The pieces are a, code 65 for A, code $42 for B, a quoted doubled quote for one quote, then
  // after the plus sign code $20AC and z. The code $20AC becomes the three UTF-8 bytes E2 82 AC.
  EXPECT_EQ(g->Caption(), "aAB'\xE2\x82\xACz");
  EXPECT_EQ(g->Data(), (std::vector<std::uint8_t>{0x0A, 0x1B, 0xFF}));
}

// A caption joined from many pieces, as the writer splits a long one, reads back whole.
TEST(FormText, JoinsManyPiecesIntoOneString) {
  // Starts with an empty string so that every piece in the loop can begin with a plus sign in the
  // same way.
  std::string text = "object Form1: TTestForm\n  object G: TGadget\n    Caption = ''";
  std::string expected;
  // Each round adds a quoted part with a doubled quote and a two-byte letter, followed by a
  // character code outside the quotes. The expected string gets the same content already decoded.
  for (int i = 0; i < 20000; ++i) {
    text += " +\n      'piece " + core::IntToStr(i) + " it''s \xC3\xA9'#$20AC";
    expected += "piece " + core::IntToStr(i) + " it's \xC3\xA9\xE2\x82\xAC";
  }
  text += "\n  end\nend\n";
  TTestForm form(nullptr);
  core::ReadComponent(form, text, "Long.dfm");
  auto* g = dynamic_cast<TGadget*>(form.FindComponent("G"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Caption(), expected);
}

// At the very start the three bytes EF BB BF are skipped. On a later line they are ordinary
// unexpected input, and the message gives the first of them, EF, as 239.
TEST(FormText, SkipsAByteOrderMarkAtTheStartOnly) {
  TTestForm form(nullptr);
  core::ReadComponent(form, "\xEF\xBB\xBFobject Form1: TTestForm\n  Left = 3\nend\n", "Bom.dfm");
  EXPECT_EQ(form.Left(), 3);
  TTestForm other(nullptr);
  try {
    core::ReadComponent(other, "object Form1: TTestForm\n\xEF\xBB\xBF  Left = 3\nend\n", "Bom.dfm");
    FAIL();
  } catch (const core::EReadError& e) {
    EXPECT_EQ(e.Message(), "Bom.dfm:2:1: unexpected character #239");
  }
}

// The class derives from TComponent but has no description of its own. The writer must raise an
// error rather than leave the component out or write it as its base class.
TEST(FormWriter, RefusesAComponentWithoutADescription) {
  struct TUndescribed : core::TComponent {
    using TComponent::TComponent;
  };
  TTestForm form(nullptr);
  new TUndescribed(&form);
  EXPECT_THROW(core::WriteComponent(form), core::EWriteError);
}

// Class names are matched without regard to case, and a later registration replaces the earlier
// one: the lookup returns B.dfm, and reading gives Left = 7 rather than 1. The registrations are
// not undone at the end of the test.
TEST(FormDefinitions, AreFoundByClassNameAndReadIntoTheirForm) {
  core::RegisterFormDefinition("TTestForm", "object Form1: TTestForm\n  Left = 1\nend\n", "A.dfm");
  core::RegisterFormDefinition("ttestform", "object Form1: TTestForm\n  Left = 7\nend\n", "B.dfm");
  const core::FormDefinition* d = core::FindFormDefinition("TTESTFORM");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->sourceName, "B.dfm");
  EXPECT_EQ(core::FindFormDefinition("TOther"), nullptr);
  TTestForm form(nullptr);
  core::ReadFormDefinition(form);
  EXPECT_EQ(form.Left(), 7);
  // Read again after a new registration, a form gets the new text, not the one kept parsed.
  core::RegisterFormDefinition("TTestForm", "object Form1: TTestForm\n  Left = 9\nend\n", "C.dfm");
  TTestForm again(nullptr);
  core::ReadFormDefinition(again);
  EXPECT_EQ(again.Left(), 9);
  TGadget gadget(nullptr);
  // No definition has been registered for TGadget here, and that must raise an error instead of
  // leaving the component silently unread.
  EXPECT_THROW(core::ReadFormDefinition(gadget), core::EReadError);
}

// A definition file's text as it is; what cannot be a definition file says which file.
TEST(FormDefinitions, FileIsReadWholeOrRefusedNamingIt) {
  const std::filesystem::path dir = ::testing::TempDir();
  const std::string file = (dir / "ReadDefinitionFile.dfm").string();
  // Mixes both kinds of line ending on purpose. The file is written in binary mode and must come
  // back byte for byte, so any conversion of line breaks would show.
  const std::string text = "object Gadget1: TGadget\r\n  Caption = 'x'\nend\n";
  std::ofstream(file, std::ios::binary) << text;
  EXPECT_EQ(core::ReadDefinitionFile(file), text);
  for (const std::string& bad : {dir.string(), file + ".missing"}) {
    try {
      core::ReadDefinitionFile(bad);
      ADD_FAILURE() << "read " << bad;
    } catch (const core::EReadError& e) {
      // Looks for the quoted path alone, which leaves the rest of the wording free to differ
      // between a folder and a missing file.
      EXPECT_NE(std::string(e.what()).find("'" + bad + "'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
