/*
 * Checks that ColorToRGB turns system colours into plain RGB, and that ColorToString and
 * StringToColor agree on names and numbers.
 */
#include "graphics/color.h"

#include <gtest/gtest.h>

#include "core/sysutils.h"

namespace ui {
namespace {

TEST(Color, SystemColoursResolveThroughTheClassicScheme) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
  EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
  EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
  EXPECT_EQ(ColorToRGB(clGrayText), RGB(128, 128, 128));
  EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
  EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
  EXPECT_EQ(ColorToRGB(clInfoBk), RGB(255, 255, 225));
  EXPECT_EQ(ColorToRGB(clBackground), RGB(0, 128, 128));
  // Red is the low byte, so this is RGB(128, 0, 0); a plain colour passes through unchanged.
  EXPECT_EQ(ColorToRGB(clMaroon), 0x000080);
  EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);
  EXPECT_LT(clBtnFace, 0);
}

TEST(Color, IdentifiersReadAndWrite) {
  EXPECT_EQ(ColorToString(clMaroon), "clMaroon");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(StringToColor("clNavy"), clNavy);
  EXPECT_EQ(StringToColor("CLBTNSHADOW"), clBtnShadow);
  EXPECT_EQ(StringToColor("clLtGray"), clSilver);
  EXPECT_EQ(StringToColor("$00FF00"), clLime);
  // As 32 bits this is 0x8000000F: the high bit marks a system colour, and 15 is its index.
  EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
  EXPECT_EQ(StringToColor(ColorToString(SystemColor(25))), SystemColor(25));
  EXPECT_THROW(StringToColor("clPlaid"), core::EConvertError);
  EXPECT_THROW(StringToColor("$12G4"), core::EConvertError);
  // Nine hex digits do not fit in 32 bits.
  EXPECT_THROW(StringToColor("$123456789"), core::EConvertError);
  // Aliases such as clLtGray work in this direction only: clSilver has the same value.
  for (const TColorIdent& ident : ColorIdents())
    EXPECT_EQ(StringToColor(ident.name), ident.value);
}

}  // namespace
}  // namespace ui
