/*
 * Checks the run-time descriptions that the test classes build: property order, defaults and
 * storing rules, creation, lookup by name, and the binding of events and fields. Most tests take a
 * class's description, find a property, method or field in it by name, and use that entry on a
 * live object. Objects made with plain new are given an owner, which frees them.
 */
#include "core/typinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sysutils.h"
#include "testclasses.h"

namespace {

using namespace testclasses;

std::vector<std::string> PropertyNames(const core::TClassInfo& info) {
  std::vector<std::string> names;
  for (const core::TPropInfo& p : info.Properties())
    names.push_back(p.Name());
  return names;
}

TEST(TClassInfo, ListsTheBasePropertiesThenItsOwnInDeclarationOrder) {
  const core::TClassInfo& info = TGadget::StaticClassInfo();
  EXPECT_EQ(PropertyNames(info),
            (std::vector<std::string>{"Name", "Tag", "About", "Caption", "Count", "Shape", "Flat",
                                      "Visible", "Shade", "Version", "Pen", "ParentPen", "Buddy",
                                      "Data", "OnClick", "OnMouseDown"}));
  EXPECT_EQ(info.Parent(), &core::TComponent::StaticClassInfo());
  EXPECT_TRUE(info.InheritsFrom(core::TPersistent::StaticClassInfo()));
  // Name is 0 and Tag 1, then the gadget's own start at About, 2, which puts Shade at 8. Comparing
  // addresses shows that the lookup ignores case and returns the entry itself, not a copy.
  EXPECT_EQ(info.FindProperty("sHaDe"), &info.Properties()[8]);
  EXPECT_EQ(info.FindProperty("Nothing"), nullptr);
}

TEST(TClassInfo, ReDeclarationKeepsThePlaceAndChangesTheProperty) {
  const core::TClassInfo& info = TStrictGadget::StaticClassInfo();
  // The redeclared Count replaces the inherited entry in its old place; appended, it would make
  // the lists differ.
  EXPECT_EQ(PropertyNames(info), PropertyNames(TGadget::StaticClassInfo()));
  EXPECT_EQ(info.FindProperty("Count")->IntType().min, -10);
}

TEST(TClassInfo, PublishesOnlyWhatTheClassChoosesWithItsOwnDefault) {
  EXPECT_EQ(PropertyNames(TBox::StaticClassInfo()),
            (std::vector<std::string>{"Name", "Tag", "Left", "Top"}));
  const core::TClassInfo& glass = TGlassBox::StaticClassInfo();
  EXPECT_EQ(PropertyNames(glass),
            (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Transparent"}));
  const core::TPropInfo* transparent = glass.FindProperty("Transparent");
  // Defaults are kept as ordinals, so true reads as 1.
  EXPECT_EQ(transparent->Default(), 1);
  TGlassBox box(nullptr);
  // The constructor already made the box transparent, which equals the default of this class;
  // false is now the value that differs and gets stored.
  EXPECT_FALSE(transparent->IsStored(box));
  box.SetTransparent(false);
  EXPECT_TRUE(transparent->IsStored(box));
}

TEST(TClassInfo, CreatesComponentsOfConcreteClassesOnly) {
  core::TComponent owner(nullptr);
  core::TComponent* g = TGadget::StaticClassInfo().Create(&owner);
  EXPECT_EQ(g->Owner(), &owner);
  EXPECT_NE(dynamic_cast<TGadget*>(g), nullptr);
  // A pen is persistent but no component, so it has no owner to be created for.
  EXPECT_FALSE(TPen::StaticClassInfo().CanCreate());
  EXPECT_THROW(TPen::StaticClassInfo().Create(&owner), core::EComponentError);
}

TEST(TClassInfo, GivesClassNamesAndIsFoundByName) {
  TGadget gadget(nullptr);
  TPen pen;
  EXPECT_EQ(gadget.ClassName(), "TGadget");
  EXPECT_EQ(pen.ClassName(), "TPen");
  // Found because testclasses.cpp registered the class at start-up.
  EXPECT_EQ(core::FindClass("tglassbox"), &TGlassBox::StaticClassInfo());
  EXPECT_EQ(core::FindClass("TNoSuchClass"), nullptr);
  core::RegisterClass<TGlassBox>();  // again: no effect
  // A different class under a name already taken is an error, unlike registering the same
  // description twice.
  struct TImpostor : core::TPersistent {};
  EXPECT_THROW(core::RegisterClass(core::ClassBuilder<TImpostor>("TGlassBox").Build()),
               core::EComponentError);
}

TEST(EnumTable, MapsIdentifiersBothWaysIgnoringCase) {
  EXPECT_EQ(kShapeNames[TShape::shStar], "shStar");
  EXPECT_EQ(kShapeNames.Find("SHSQUARE"), TShape::shSquare);
  EXPECT_EQ(kShapeNames.Find("shOval"), std::nullopt);
  // Integer identifiers work like enum names but map to chosen numbers: 0xFF is listed as shRed.
  EXPECT_EQ(kShadeType.IdentOf(0xFF), "shRed");
  EXPECT_EQ(kShadeType.FindIdent("shblack"), 0);
}

// What a form definition would store of a new gadget and after each change.
TEST(TPropInfo, StoredRules) {
  const core::TClassInfo& info = TGadget::StaticClassInfo();
  TGadget g(nullptr);
  // Captures by reference, so each call reflects the gadget as it is then.
  auto stored = [&] {
    std::vector<std::string> names;
    for (const core::TPropInfo& p : info.Properties()) {
      if (p.IsStored(g)) names.push_back(p.Name());
    }
    return names;
  };
  EXPECT_EQ(stored(), std::vector<std::string>{"Version"});  // always stored
  g.SetAbout("never stored");
  // An empty caption and a count of 1 equal the defaults. Being set does not make a property
  // stored; differing from its default does.
  g.SetCaption("");
  g.SetCount(1);
  EXPECT_EQ(stored(), std::vector<std::string>{"Version"});
  g.SetCaption("x");
  // Zero is stored here, as the default is 1.
  g.SetCount(0);
  g.SetVisible(false);
  g.SetShape(TShape::shStar);
  // One change adds two names: ParentPen differs from its default, and its being false also lets
  // Pen through, though the pen itself was never touched.
  g.SetParentPen(false);  // Pen is stored only while ParentPen is False
  EXPECT_EQ(stored(), (std::vector<std::string>{"Caption", "Count", "Shape", "Visible", "Version",
                                                "Pen", "ParentPen"}));
}

TEST(TPropInfo, AccessorsOfAnotherKindRaise) {
  const core::TPropInfo* caption = TGadget::StaticClassInfo().FindProperty("Caption");
  TGadget g(nullptr);
  // Caption holds text, so neither the ordinal accessor nor the event accessor fits it.
  EXPECT_THROW(caption->GetOrd(g), core::EComponentError);
  EXPECT_THROW(caption->SetMethod(g, nullptr, nullptr), core::EComponentError);
}

TEST(TPropInfo, BindsEventsToPublishedMethodsOfTheSameShapeOnly) {
  TTestForm form(nullptr);
  auto* g = new TGadget(&form);
  const core::TClassInfo& gi = TGadget::StaticClassInfo();
  const core::TClassInfo& fi = TTestForm::StaticClassInfo();
  const core::TPropInfo* onClick = gi.FindProperty("OnClick");
  const core::TPropInfo* onMouseDown = gi.FindProperty("OnMouseDown");

  // OnClick passes only a sender, while GadgetMouseDown also wants button, shift state and
  // position. A mismatch returns false instead of raising and leaves the event empty.
  EXPECT_FALSE(onClick->SetMethod(*g, &form, fi.FindMethod("GadgetMouseDown")));
  EXPECT_FALSE(onMouseDown->SetMethod(*g, &form, fi.FindMethod("GadgetClick")));
  EXPECT_FALSE(onClick->HasHandler(*g));

  // ASSERT stops the test here if binding fails, before the events are called below.
  ASSERT_TRUE(onClick->SetMethod(*g, &form, fi.FindMethod("gadgetclick")));
  ASSERT_TRUE(onMouseDown->SetMethod(*g, &form, fi.FindMethod("GadgetMouseDown")));
  g->OnClick()(g);
  g->OnMouseDown()(g, core::TMouseButton::mbRight, {core::TShiftStateFlag::ssLeft}, 3, -4);
  EXPECT_EQ(form.clicks, std::vector<core::TObject*>{g});
  EXPECT_EQ(form.mouse, std::vector<std::string>{"TGadget 1 8 3,-4"});
  core::TMethodBinding b = onClick->GetMethod(*g);
  EXPECT_EQ(b.instance, &form);
  EXPECT_EQ(b.method->Name(), "GadgetClick");

  // A lambda is a handler but no published method, so HasHandler is true while GetMethod has no
  // method to give.
  g->SetOnClick([](core::TObject*) {});  // set in code: nothing to name
  EXPECT_TRUE(onClick->HasHandler(*g));
  EXPECT_EQ(onClick->GetMethod(*g).method, nullptr);
  // A null instance and method clear the event, even one set in code.
  onClick->SetMethod(*g, nullptr, nullptr);
  EXPECT_FALSE(onClick->HasHandler(*g));
}

TEST(TFieldInfo, AcceptsComponentsOfItsClassOnly) {
  TTestForm form(nullptr);
  const core::TFieldInfo* field = TTestForm::StaticClassInfo().FindField("gadget1");
  ASSERT_NE(field, nullptr);
  auto* box = new TBox(&form);
  // A box is not a TGadget, so the field refuses it and keeps its null; the strict gadget below
  // passes because it derives from TGadget.
  EXPECT_FALSE(field->Set(form, box));
  EXPECT_EQ(form.Gadget1, nullptr);
  auto* strict = new TStrictGadget(&form);
  EXPECT_TRUE(field->Set(form, strict));
  EXPECT_EQ(field->Get(form), strict);
}

TEST(TPropInfo, ClassValuedSetterAssignsACopy) {
  TGadget g(nullptr);
  TPen pen;
  pen.SetWidth(7);
  const core::TPropInfo* p = TGadget::StaticClassInfo().FindProperty("Pen");
  // The setter copies the width of 7 into the gadget's own pen, so the local pen stays separate
  // and can go out of scope.
  p->SetObject(g, pen);
  EXPECT_EQ(g.Pen()->Width(), 7);
  EXPECT_NE(g.Pen(), &pen);
  EXPECT_THROW(p->SetObject(g, g), core::EConvertError);
}

}  // namespace
