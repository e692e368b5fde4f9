/*
 * Checks a new font's defaults and the conversion between size in points and height in pixels,
 * which have opposite signs.
 */
#include "ui/font.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(Font, NewFontIsTheClassLibraryDefault) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.PixelsPerInch(), 96);
}

TEST(Font, SizeAndHeightRoundHalvesAwayFromZero) {
  struct Case {
    int height;
    int size;
  };
  // Height to size.
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-13, 10}, Case{-14, 11}, Case{-16, 12},
                 Case{-15, 11}, Case{-27, 20}, Case{0, 0}, Case{14, -11}, Case{-1, 1}}) {
    // Size is -height * 72 / 96: -14 gives 10.5 and so 11, while 14 gives -11.
    EXPECT_EQ(FontHeightToSize(c.height, 96), c.size) << "height " << c.height;
  }
  // Size to height.
  for (Case c : {Case{-11, 8}, Case{-15, 11}, Case{-13, 10}, Case{-12, 9}, Case{-27, 20},
                 Case{0, 0}, Case{15, -11}}) {
    EXPECT_EQ(FontSizeToHeight(c.size, 96), c.height) << "size " << c.size;
  }
  TFont font;
  font.SetHeight(-14);
  // Not a round trip: -14 reads as size 11, which is 14.67 pixels and so -15.
  font.SetSize(font.Size());
  EXPECT_EQ(font.Height(), -15);
}

}  // namespace
}  // namespace ui
