// Draws the hidden close button's glyph of the timed message dialog and prints it as
// the Glyph.Data block of Themsg.dfm: two 18 x 18 images side by side on olive, which
// the bitmap button draws transparent. The first is a maroon prohibition sign lit red
// from the upper left with a grey shadow; the second is the same sign disabled, grey
// with a white shadow.
//
//   glyphgen [file.png]   prints the block; with a file name, also saves the PNG

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/graphics.h"

namespace {

constexpr int kSide = 18;

// The sign: a ring crossed by a bar from the upper left to the lower right. It leaves
// the last row and column free for the shadow.
bool InSign(int x, int y) {
  if (x < 0 || y < 0 || x >= kSide || y >= kSide) return false;
  constexpr double kCentre = 8.5;
  constexpr double kOuter = 7.8;
  constexpr double kInner = 5.2;
  constexpr double kBarHalfWidth = 1.5;
  double dx = x + 0.5 - kCentre;
  double dy = y + 0.5 - kCentre;
  double r = std::hypot(dx, dy);
  if (r > kOuter) return false;
  if (r >= kInner) return true;
  return std::fabs(dx - dy) / std::sqrt(2.0) <= kBarHalfWidth;
}

enum class Look : std::uint8_t { kEnabled, kDisabled };

void DrawSign(ui::TCanvas& canvas, int left, Look look) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      bool in = InSign(x, y);
      bool litEdge = in && (!InSign(x - 1, y) || !InSign(x, y - 1));
      bool shadow = !in && InSign(x - 1, y - 1);
      ui::TColor color = ui::clOlive;
      if (look == Look::kEnabled) {
        if (in) color = litEdge ? ui::clRed : ui::clMaroon;
        if (shadow) color = ui::clGray;
      } else {
        if (in) color = ui::clGray;
        if (shadow) color = ui::clWhite;
      }
      canvas.SetPixel(left + x, y, color);
    }
  }
}

void PrintBlock(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::printf("    Glyph.Data = {");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) std::printf("\n      ");
    std::printf("%c%c", kHex[bytes[i] >> 4], kHex[bytes[i] & 0xF]);
  }
  std::printf("}\n");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ui::TBitmap glyph(2 * kSide, kSide);
    DrawSign(glyph.Canvas(), 0, Look::kEnabled);
    DrawSign(glyph.Canvas(), kSide, Look::kDisabled);
    PrintBlock(glyph.SaveToPNGBytes());
    if (argc > 1) glyph.SaveToPNG(argv[1]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glyphgen: %s\n", error.what());
    return 1;
  }
}
