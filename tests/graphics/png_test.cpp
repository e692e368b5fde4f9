// PNG images taken by a bitmap: their chunks checked when read, their pixels decoded when
// first needed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"

namespace ui {
namespace {

// A 6 x 4 image, red on the left half and blue on the right, as a bitmap saves it.
std::vector<std::uint8_t> TwoColours() {
  TBitmap bitmap(6, 4);
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect(Rect(0, 0, 3, 4));
  bitmap.Canvas().Brush().SetColor(clBlue);
  bitmap.Canvas().FillRect(Rect(3, 0, 6, 4));
  return bitmap.SaveToPNGBytes();
}

std::uint32_t Word(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Where the chunk of the type starts (its length field).
std::size_t ChunkAt(const std::vector<std::uint8_t>& png, const char* type) {
  for (std::size_t at = 8; at + 12 <= png.size(); at += Word(png, at) + 12)
    if (std::string(png.begin() + static_cast<long>(at) + 4,
                    png.begin() + static_cast<long>(at) + 8) == type)
      return at;
  ADD_FAILURE() << "no " << type;
  return 8;
}

// Rewrites the chunk's CRC after its data changed.
void Reseal(std::vector<std::uint8_t>& png, std::size_t at) {
  std::uint32_t c = 0xFFFFFFFFu;
  const std::size_t end = at + 8 + Word(png, at);
  for (std::size_t i = at + 4; i < end; ++i) {
    c ^= png[i];
    for (int k = 0; k < 8; ++k)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  c ^= 0xFFFFFFFFu;
  for (int k = 0; k < 4; ++k)
    png[end + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c >> (24 - 8 * k));
}

TEST(PngImage, ImagesCutShortOrDamagedAreRefusedWhenRead) {
  const std::vector<std::uint8_t> good = TwoColours();
  const std::size_t idat = ChunkAt(good, "IDAT"), iend = ChunkAt(good, "IEND");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"cut inside the data", {good.begin(), good.begin() + idat + 10}});
  cases.push_back({"without its end", {good.begin(), good.begin() + iend}});
  std::vector<std::uint8_t> flipped = good;
  flipped[idat + 9] ^= 0x40;
  cases.push_back({"a changed byte under the CRC", flipped});
  std::vector<std::uint8_t> noData(good.begin(), good.begin() + idat);
  noData.insert(noData.end(), good.begin() + iend, good.end());
  cases.push_back({"no data chunk", noData});
  std::vector<std::uint8_t> long_ = good;
  long_[idat] = 0x7F;  // a length far past the end
  cases.push_back({"a chunk longer than the bytes", long_});
  std::vector<std::uint8_t> depth = good;
  depth[ChunkAt(good, "IHDR") + 16] = 3;  // a bit depth PNG has not
  Reseal(depth, ChunkAt(good, "IHDR"));
  cases.push_back({"a layout PNG does not allow", depth});
  for (const Case& c : cases) {
    TBitmap bitmap(2, 2);
    EXPECT_THROW(bitmap.LoadFromPNG(c.bytes), EInvalidGraphic) << c.name;
    EXPECT_EQ(bitmap.Width(), 2) << c.name << ": a refused image changes nothing";
    EXPECT_EQ(bitmap.Pixel(1, 1), clWhite) << c.name;
  }
}

TEST(PngImage, AnImageDecodedWhenFirstNeededIsTheSameToEveryUse) {
  const std::vector<std::uint8_t> png = TwoColours();
  TBitmap read;
  read.LoadFromPNG(png);
  EXPECT_EQ(read.Width(), 6);
  EXPECT_EQ(read.Height(), 4);
  // Copied before it is decoded, then both decoded.
  TBitmap copy;
  copy.Assign(read);
  EXPECT_EQ(copy.Pixel(5, 3), clBlue);
  EXPECT_EQ(read.Pixel(0, 0), clRed);
  // A canvas draws onto the decoded picture, not onto a blank one.
  TBitmap drawn;
  drawn.LoadFromPNG(png);
  drawn.Canvas().Brush().SetColor(clLime);
  drawn.Canvas().FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(drawn.Pixel(0, 0), clLime);
  EXPECT_EQ(drawn.Pixel(1, 0), clRed);
  EXPECT_EQ(drawn.Pixel(4, 2), clBlue);
  // Drawn onto another bitmap undecoded, and saved undecoded.
  TBitmap glyph, paper(6, 4);
  glyph.LoadFromPNG(png);
  paper.Canvas().Draw(0, 0, glyph);
  EXPECT_EQ(paper.Pixel(2, 1), clRed);
  EXPECT_EQ(paper.Pixel(3, 1), clBlue);
  TBitmap saved;
  saved.LoadFromPNG(png);
  TBitmap again;
  again.LoadFromPNG(saved.SaveToPNGBytes());
  EXPECT_EQ(again.Pixel(3, 0), clBlue);
  // A new size replaces the image not yet decoded by white; the same size keeps it.
  TBitmap resized, kept;
  resized.LoadFromPNG(png);
  resized.SetSize(6, 5);
  EXPECT_EQ(resized.Pixel(0, 0), clWhite);
  kept.LoadFromPNG(png);
  kept.SetSize(6, 4);
  EXPECT_EQ(kept.Pixel(0, 0), clRed);
}

TEST(PngImage, DataThatDoesNotDecodeUnderIntactChunksComesOutWhite) {
  std::vector<std::uint8_t> png = TwoColours();
  const std::size_t idat = ChunkAt(png, "IDAT");
  for (std::size_t i = idat + 8; i < idat + 8 + Word(png, idat); ++i)
    png[i] = 0xFF;  // no deflate stream
  Reseal(png, idat);
  TBitmap bitmap;
  bitmap.LoadFromPNG(png);
  EXPECT_EQ(bitmap.Width(), 6);
  EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
  EXPECT_EQ(bitmap.Pixel(5, 3), clWhite);
  TBitmap paper(6, 4);
  paper.Canvas().Draw(0, 0, bitmap);
  EXPECT_EQ(paper.Pixel(0, 0), clWhite);
}

}  // namespace
}  // namespace ui
