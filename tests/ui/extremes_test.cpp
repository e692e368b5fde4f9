// Drawing with values far outside any screen: it costs what is visible, never overflows, and
// images that would decode to more pixels than a bitmap takes are refused before decoding.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/paper.h"
#include "ui/graphics.h"

namespace ui {
namespace {

using testing::Paper;

// A PNG signature and header claiming width x height, and nothing after: enough for the size
// check, which must come before any decoding.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return png;
}

TEST(BitmapDecoding, RefusesImagesLargerThanItsLimitBeforeDecoding) {
  struct Case {
    std::uint32_t width, height;
  };
  for (Case c : {Case{16000, 16000}, Case{4097, 4096}, Case{40000, 1}, Case{1, 0x80000000u},
                 Case{0xFFFFFFFFu, 0xFFFFFFFFu}}) {
    TBitmap bitmap(3, 2);
    try {
      bitmap.LoadFromPNG(PngHeader(c.width, c.height));
      ADD_FAILURE() << c.width << " x " << c.height << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(std::string(e.what()),
                "The PNG image is " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                    " pixels; a bitmap reads at most 16777216 pixels (4096 x 4096) and 32767 "
                    "on a side");
    }
    EXPECT_EQ(bitmap.Width(), 3);  // a refused image changes nothing
  }
  // Within the limit, a header alone is still no image.
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromPNG(PngHeader(4096, 4096)), EInvalidGraphic);
}

// An image with alpha decodes onto white, in the same pixels as painting it onto a white
// bitmap gives.
TEST(BitmapDecoding, TransparentPartsComeOutWhiteInPlace) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 1);
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
  // Premultiplied ARGB: opaque red, half-transparent blue, fully transparent, a quarter grey.
  pixels[0] = 0xFFFF0000u;
  pixels[1] = 0x80000080u;
  pixels[2] = 0x00000000u;
  pixels[3] = 0x40101010u;
  cairo_surface_mark_dirty(image);
  std::vector<std::uint8_t> png;
  cairo_surface_write_to_png_stream(
      image,
      [](void* out, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(image);

  TBitmap bitmap;
  bitmap.LoadFromPNG(png);
  ASSERT_EQ(bitmap.Width(), 4);
  EXPECT_EQ(bitmap.Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(bitmap.Pixel(1, 0), RGB(127, 127, 255));
  EXPECT_EQ(bitmap.Pixel(2, 0), RGB(255, 255, 255));
  EXPECT_EQ(bitmap.Pixel(3, 0), RGB(207, 207, 207));

  // It is an ordinary bitmap afterwards: drawn on, copied, resized.
  bitmap.Canvas().Brush().SetColor(clLime);
  bitmap.Canvas().FillRect(Rect(2, 0, 3, 1));
  EXPECT_EQ(bitmap.Pixel(2, 0), clLime);
  TBitmap copy;
  copy.Assign(bitmap);
  EXPECT_EQ(copy.Pixel(1, 0), RGB(127, 127, 255));
  bitmap.SetSize(2, 2);
  EXPECT_EQ(bitmap.Pixel(1, 0), clWhite);
}

}  // namespace
}  // namespace ui
