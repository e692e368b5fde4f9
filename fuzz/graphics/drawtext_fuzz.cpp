// DrawTextA with the rectangle, the flags, the font, the canvas origin and the text all from
// the input, on a small bitmap: it never hangs, overflows or leaks a font handle, measuring
// draws nothing, and without DT_NOCLIP nothing lands outside the rectangle.
//
// Input: left, top, right, bottom, origin x, origin y (32-bit little-endian each), the flags
// (16 bits), the font's height (8 bits, signed), escapement in tenths of a degree (16 bits),
// style bits (bold, italic, underline, strike-out, solid brush), then the text (any bytes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "graphics/gdi.h"
#include "graphics/graphics.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr std::size_t kHeader = 6 * 4 + 2 + 1 + 2 + 1;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  T Take() {
    std::uint8_t bytes[sizeof(T)] = {};
    for (std::uint8_t& b : bytes)
      b = at_ < size_ ? data_[at_++] : 0;
    T value;
    std::memcpy(&value, bytes, sizeof value);  // little-endian, as this machine
    return value;
  }
  // Never a null pointer: DrawTextA takes that for no text at all.
  std::string_view Rest() const {
    return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + at_), size_ - at_)
                       : std::string_view("");
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_assert(kHeader == 30);
  Input in(data, size);
  ui::TRect rect;
  rect.Left = in.Take<std::int32_t>();
  rect.Top = in.Take<std::int32_t>();
  rect.Right = in.Take<std::int32_t>();
  rect.Bottom = in.Take<std::int32_t>();
  ui::TPoint origin{in.Take<std::int32_t>(), in.Take<std::int32_t>()};
  const unsigned format = in.Take<std::uint16_t>() & 0x0FFFu;
  const int height = in.Take<std::int8_t>();
  const int escapement = in.Take<std::int16_t>();
  const std::uint8_t style = in.Take<std::uint8_t>();
  const std::string_view text = in.Rest();

  const int handlesBefore = ui::LiveFontHandleCount();
  {
    ui::TBitmap bitmap(kWidth, kHeight);
    ui::TCanvas& canvas = bitmap.Canvas();
    canvas.SetOrigin(origin);
    ui::LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = (style & 1) != 0 ? ui::FW_BOLD : ui::FW_NORMAL;
    lf.lfItalic = (style >> 1) & 1;
    lf.lfUnderline = (style >> 2) & 1;
    lf.lfStrikeOut = (style >> 3) & 1;
    lf.lfOutPrecision = ui::OUT_TT_ONLY_PRECIS;
    std::strcpy(lf.lfFaceName, "Arial");
    canvas.Font().SetHandle(ui::CreateFontIndirectA(&lf));
    canvas.Font().SetColor(ui::clBlack);
    canvas.Brush().SetColor(ui::clRed);
    canvas.Brush().SetStyle((style & 16) != 0 ? ui::bsSolid : ui::bsClear);

    ui::TRect r = rect;
    ui::DrawTextA(canvas.Handle(), text.data(), static_cast<int>(text.size()), &r, format);

    const bool measuring = (format & ui::DT_CALCRECT) != 0;
    if (measuring) {
      if (r.Left != rect.Left || r.Top != rect.Top || r.Right < r.Left) std::abort();
    } else if (r != rect) {
      std::abort();
    }
    // What may change: nothing when measuring, the rectangle (where the canvas puts it) when
    // clipping, anything with DT_NOCLIP.
    if (measuring || (format & ui::DT_NOCLIP) == 0) {
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const std::int64_t cx = std::int64_t{x} - origin.X, cy = std::int64_t{y} - origin.Y;
          const bool inside = !measuring && cx >= rect.Left && cx < rect.Right && cy >= rect.Top &&
                              cy < rect.Bottom;
          if (!inside && bitmap.Pixel(x, y) != ui::clWhite) std::abort();
        }
      }
    }
  }
  if (ui::LiveFontHandleCount() != handlesBefore) std::abort();
  return 0;
}
