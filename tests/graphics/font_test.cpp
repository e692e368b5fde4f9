/*
 * Checks a font object, the GDI-style handles behind it and the face chosen for a LOGFONTA.
 * Attributes set on a TFont lead to an HFONT, whose description GetObjectA reads back; SetHandle
 * goes the other way and fills the attributes from a handle. The live handle count spans fonts, so
 * the ownership tests compare it with a value taken at their start, after an inner scope has
 * destroyed its fonts. The matching test at the end names concrete families, so its result depends
 * on the fonts installed where it runs.
 */
#include "graphics/font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/typinfo.h"
#include "graphics/text/facematcher.h"
#include "graphics/text/fontface.h"
#include "graphics/text/fonthandles.h"

namespace ui {
namespace {

TEST(Font, NewFontIsTheClassLibraryDefault) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Pitch(), fpDefault);
  EXPECT_EQ(font.PixelsPerInch(), 96);
}

// At 96 pixels per inch the size is -height * 72 / 96. Height -14 gives 10.5 and so 11, -2 gives
// 1.5 and so 2, and 14 gives -10.5 and so -11; rounding halves towards zero or to even would fail
// some of these.
TEST(Font, SizeAndHeightRoundHalvesAwayFromZero) {
  struct Case {
    int height;
    int size;
  };
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-13, 10}, Case{-14, 11}, Case{-15, 11},
                 Case{-16, 12}, Case{-27, 20}, Case{-2, 2}, Case{0, 0}, Case{14, -11}}) {
    EXPECT_EQ(FontHeightToSize(c.height, 96), c.size) << "height " << c.height;
  }
  // The reverse is -size * 96 / 72: size 8 gives 10.67 pixels, so -11, and size 10 gives 13.33, so
  // -13. A negative size yields a positive height.
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-13, 10}, Case{-15, 11}, Case{-16, 12},
                 Case{-27, 20}, Case{0, 0}, Case{15, -11}, Case{-3, 2}}) {
    EXPECT_EQ(FontSizeToHeight(c.size, 96), c.height) << "size " << c.size;
  }
  // Through the size, a height becomes that of the nearest whole point size.
  for (Case c : {Case{-14, -15}, Case{-12, -12}, Case{-13, -13}, Case{-16, -16}}) {
    // The second field of the case holds the expected height here, not a size. Height -14 becomes
    // size 11, and 11 points are 14.67 pixels, so the font ends at -15; the other three come back
    // unchanged.
    TFont font;
    font.SetHeight(c.height);
    font.SetSize(font.Size());
    EXPECT_EQ(font.Height(), c.size) << "height " << c.height;
  }
}

TEST(Font, NotifiesEachChangeOnce) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };
  // Setting a value the font already has must stay silent; these three are the defaults of a new
  // font.
  font.SetHeight(-11);
  font.SetName("MS Sans Serif");
  font.SetColor(clWindowText);
  EXPECT_EQ(changes, 0);
  font.SetHeight(-13);
  font.SetStyle({fsBold});
  font.SetColor(clMaroon);
  font.SetName("Arial");
  // Ten points round to the height set above, so this adds nothing and the count stays at four:
  // height, style, colour and name.
  font.SetSize(10);  // already height -13
  EXPECT_EQ(changes, 4);
  TFont other;
  other.OnChange = [&] { ++changes; };
  // Four attributes differ, yet the whole assignment notifies once. Repeating it finds nothing
  // different and doesn't notify.
  other.Assign(font);
  EXPECT_EQ(changes, 5);
  other.Assign(font);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(other.Name(), "Arial");
  EXPECT_EQ(other.Height(), -13);
  EXPECT_EQ(other.Style(), TFontStyles{fsBold});
  EXPECT_EQ(other.Color(), clMaroon);
}

// Colour isn't part of what a handle describes, so changing it keeps the shared handle, while a
// new height needs another one. At that point two handles are live, the one a still holds and b's
// own, and both must be gone once the fonts are.
TEST(Font, AssignSharesTheHandleAndColourKeepsIt) {
  int before = LiveFontHandleCount();
  {
    TFont a;
    HFONT handle = a.Handle();
    EXPECT_EQ(a.Handle(), handle);
    TFont b;
    b.Assign(a);
    EXPECT_EQ(b.Handle(), handle);
    b.SetColor(clRed);
    EXPECT_EQ(b.Handle(), handle);
    b.SetHeight(-20);
    EXPECT_NE(b.Handle(), handle);
    EXPECT_EQ(LiveFontHandleCount(), before + 2);
  }
  EXPECT_EQ(LiveFontHandleCount(), before);
}

TEST(FontHandles, GetObjectReturnsWhatWasGiven) {
  LOGFONTA given;
  given.lfHeight = -16;
  given.lfEscapement = 900;
  given.lfOrientation = 450;
  given.lfWeight = FW_BOLD;
  given.lfItalic = 1;
  given.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  given.lfPitchAndFamily = VARIABLE_PITCH;
  std::strcpy(given.lfFaceName, "Times New Roman");
  HFONT font = CreateFontIndirectA(&given);
  ASSERT_NE(font, nullptr);
  // With no buffer the call returns the size needed: five 4-byte numbers, eight single bytes and a
  // 32-byte face name make 60.
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
  LOGFONTA read;
  ASSERT_EQ(GetObjectA(font, sizeof read, &read), 60);
  // Compares every byte, including those of the name field after its terminator, so the
  // description must be stored and returned whole.
  EXPECT_EQ(std::memcmp(&read, &given, sizeof read), 0);
  EXPECT_EQ(GetObjectA(font, 4, &read), 4);  // a short buffer takes what fits
  EXPECT_TRUE(DeleteObject(font));
  // A handle already deleted, or a pointer that never was one, is refused with a zero result, as
  // the next lines also check.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(GetObjectA(font, sizeof read, &read), 0);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  int stack = 0;
  EXPECT_EQ(GetObjectA(&stack, sizeof read, &read), 0);
}

// SetHandle passes ownership to the font: the caller no longer deletes the handle, and
// DeleteObject refuses it while the font uses it. Replacing the handle drops that use, and the old
// one then disappears from the lookup without an explicit delete.
TEST(FontHandles, AFontTakesOverAHandleAndDeletesItWhenUnused) {
  int before = LiveFontHandleCount();
  {
    TFont canvasFont;
    canvasFont.SetName("Arial");
    canvasFont.SetHeight(-12);
    canvasFont.SetColor(clNavy);
    LOGFONTA lf;
    ASSERT_EQ(GetObjectA(canvasFont.Handle(), sizeof lf, &lf), 60);
    lf.lfEscapement = 900;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    HFONT rotated = CreateFontIndirectA(&lf);
    canvasFont.SetHandle(rotated);
    EXPECT_EQ(canvasFont.Handle(), rotated);
    EXPECT_EQ(canvasFont.Name(), "Arial");
    EXPECT_EQ(canvasFont.Height(), -12);
    EXPECT_EQ(canvasFont.Color(), clNavy);  // no part of the handle
    EXPECT_FALSE(DeleteObject(rotated));    // in use by the font
    // A colour change must not rebuild the handle from the attributes, which would lose the
    // rotation that only the handle carries.
    canvasFont.SetColor(clRed);
    EXPECT_EQ(canvasFont.Handle(), rotated);

    // The unrotated copy replaces it; the rotated one goes as no font uses it.
    lf.lfEscapement = 0;
    canvasFont.SetHandle(CreateFontIndirectA(&lf));
    EXPECT_EQ(LookUpFont(rotated), nullptr);
    canvasFont.SetHandle(nullptr);  // not a live font: ignored
    EXPECT_NE(LookUpFont(canvasFont.Handle()), nullptr);
  }
  EXPECT_EQ(LiveFontHandleCount(), before);
}

// Escapement and output precision live only in the handle here; name, height and style are equal
// in both fonts. An Assign that compared just those attributes would find nothing to do and leave
// the canvas font rotated by 900 tenths of a degree.
TEST(FontHandles, AssignReplacesAHandleTakenOverEvenWhenNothingElseDiffers) {
  TFont labelFont;
  labelFont.SetName("Arial");
  TFont canvasFont;
  canvasFont.Assign(labelFont);
  LOGFONTA lf;
  ASSERT_EQ(GetObjectA(canvasFont.Handle(), sizeof lf, &lf), 60);
  lf.lfEscapement = 900;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  canvasFont.SetHandle(CreateFontIndirectA(&lf));

  canvasFont.Assign(labelFont);
  EXPECT_EQ(canvasFont.Handle(), labelFont.Handle());
  ASSERT_EQ(GetObjectA(canvasFont.Handle(), sizeof lf, &lf), 60);
  EXPECT_EQ(lf.lfEscapement, 0);
  EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
}

// The reverse mapping: a bold weight and the underline flag become set members, and the fixed
// pitch bits become fpFixed.
TEST(FontHandles, StyleComesBackFromTheHandle) {
  LOGFONTA lf;
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  lf.lfUnderline = 1;
  lf.lfPitchAndFamily = FIXED_PITCH;
  std::strcpy(lf.lfFaceName, "Courier New");
  TFont font;
  font.SetHandle(CreateFontIndirectA(&lf));
  EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(font.Pitch(), fpFixed);
  EXPECT_EQ(font.Name(), "Courier New");
}

TEST(Font, PublishedPropertiesReadAndWrite) {
  const core::TClassInfo& info = TFont::StaticClassInfo();
  TFont font;
  const core::TPropInfo* height = info.FindProperty("Height");
  ASSERT_NE(height, nullptr);
  height->SetOrd(font, -13);
  EXPECT_EQ(font.Height(), -13);
  EXPECT_TRUE(height->IsStored(font));

  const core::TPropInfo* style = info.FindProperty("Style");
  ASSERT_NE(style, nullptr);
  ASSERT_EQ(style->Kind(), core::TTypeKind::tkSet);
  auto bold = style->Enum().Find("fsBold");
  ASSERT_TRUE(bold);
  // A set property travels as an ordinal with one bit for each member, so the member's enum value
  // is the bit to shift to.
  style->SetOrd(font, std::int64_t{1} << *bold);
  EXPECT_EQ(font.Style(), TFontStyles{fsBold});

  const core::TPropInfo* color = info.FindProperty("Color");
  ASSERT_NE(color, nullptr);
  auto maroon = color->IntType().FindIdent("clMaroon");
  ASSERT_TRUE(maroon);
  color->SetOrd(font, *maroon);
  EXPECT_EQ(font.Color(), clMaroon);
  EXPECT_EQ(color->IntType().IdentOf(clBtnFace), "clBtnFace");

  info.FindProperty("Name")->SetStr(font, "Arial");
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(info.FindProperty("Charset")->IntType().IdentOf(1), "DEFAULT_CHARSET");
  // Size follows from Height and the resolution, so only Height needs to be written.
  EXPECT_FALSE(info.FindProperty("Size")->IsStored(font));
  // A written font lists every attribute, so it reads back the same whatever font its
  // holder starts from (an empty name included).
  EXPECT_TRUE(info.FindProperty("Pitch")->IsStored(font));
  info.FindProperty("Name")->SetStr(font, "");
  EXPECT_TRUE(info.FindProperty("Name")->IsStored(font));
}

// What the classic desktop computes for the faces form definitions name.
TEST(FontMetrics, ClassicCellHeights) {
  struct Case {
    const char* name;
    int height;
    bool bold;
    int cell;
  };
  // A negative height asks for the character height, and the cell adds the internal leading: -11
  // gives a cell of 13, so 2 pixels of leading. A positive height is the cell itself, so 20 stays
  // 20 and the leading check below doesn't apply.
  for (Case c : {Case{"MS Sans Serif", -11, false, 13}, Case{"MS Sans Serif", -13, true, 16},
                 Case{"MS Sans Serif", -16, true, 19}, Case{"Arial", -12, true, 14},
                 Case{"Arial", -13, false, 15}, Case{"Times New Roman", -27, false, 30},
                 Case{"Arial", 20, false, 20}, Case{"MS Sans Serif", 13, false, 13}}) {
    LOGFONTA lf;
    lf.lfHeight = c.height;
    lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
    std::strcpy(lf.lfFaceName, c.name);
    auto face = FontFace::For(lf);
    const TEXTMETRICA& m = face->Metrics();
    EXPECT_EQ(m.tmHeight, c.cell) << c.name << " " << c.height;
    EXPECT_EQ(m.tmAscent + m.tmDescent, m.tmHeight);
    if (c.height < 0) {
      EXPECT_EQ(m.tmHeight - m.tmInternalLeading, -c.height);
    }
  }
}

TEST(FontMatching, ClassicFamiliesResolveToMetricCompatibleFaces) {
  auto family = [](const char* name, std::uint8_t precision = OUT_DEFAULT_PRECIS) {
    LOGFONTA lf;
    std::strcpy(lf.lfFaceName, name);
    lf.lfOutPrecision = precision;
    return MatchFace(lf)->Family();
  };
  EXPECT_EQ(family("Arial"), "Liberation Sans");
  // Names are matched without regard to case.
  EXPECT_EQ(family("arial"), "Liberation Sans");
  EXPECT_EQ(family("Times New Roman"), "Liberation Serif");
  std::string sans = family("MS Sans Serif");
  // Either family is accepted, since which one is found depends on the machine.
  EXPECT_TRUE(sans == "Tahoma" || sans == "DejaVu Sans") << sans;
  // A face that is nowhere falls back to the default sans face.
  EXPECT_EQ(family("No Such Face At All"), family("sans-serif"));
  EXPECT_EQ(family(""), family("sans-serif"));
  LOGFONTA lf;
  std::strcpy(lf.lfFaceName, "Times New Roman");
  // Asking for TrueType only must lead to a file with .ttf in its path, whatever family is chosen.
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  EXPECT_NE(MatchFace(lf)->File().find(".ttf"), std::string::npos);
}

}  // namespace
}  // namespace ui
