#include "ui/bitmap.h"

#include "ui/graphics.h"

namespace ui {

struct TBitmap::Surface {};

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int width, int height) {
  SetSize(width, height);
}
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
    throw EInvalidGraphic("A bitmap cannot be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  width_ = width;
  height_ = height;
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

TColor TBitmap::Pixel(int, int) const {
  return -1;
}
platform::ImageView TBitmap::View() const {
  return {};
}
void TBitmap::SaveToPNG(const std::string&) const {}
std::vector<std::uint8_t> TBitmap::SaveToPNGBytes() const {
  return {};
}
void TBitmap::LoadFromPNG(std::span<const std::uint8_t>) {}

void TBitmap::Assign(const core::TPersistent& source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetSize(bitmap->width_, bitmap->height_);
}

}  // namespace ui
