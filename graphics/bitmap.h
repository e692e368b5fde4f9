#pragma once
// TBitmap: an image in memory that a canvas draws on and a form hands to the display.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/classes.h"
#include "core/files.h"
#include "core/sysutils.h"
#include "graphics/color.h"
#include "graphics/gdi.h"
#include "platform/display.h"

namespace ui {

class TCanvas;
struct DeviceContext;

// Image data that cannot be read, or a size an image cannot have.
class EInvalidGraphic : public core::Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be written.
using EFCreateError = core::EFCreateError;

// Pixels are opaque RGB; a new or resized bitmap is white. Largest side: kMaxBitmapSide.
// Sizes and coordinates are logical pixels; a bitmap with a scale above 1 (a form's image
// on a high-density display) holds that many pixels of its own for each on a side, and
// draws text and everything else at that resolution.
class TBitmap : public core::TPersistent {
 public:
  static constexpr int kMaxBitmapSide = 32767;
  // The most pixels a PNG image may decode to (4096 x 4096, 64 MiB): a few kilobytes of
  // compressed data can stand for gigabytes of pixels.
  static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{4096} * 4096;

  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  // A new size clears the picture to white; raises EInvalidGraphic for a negative or too
  // large side.
  void SetSize(int width, int height);

  // The pixels of its own per logical pixel on a side, 1 unless set (from 1 to 4). A new
  // scale clears the picture like a new size; raises EInvalidGraphic outside the range or
  // when the pixels of its own would pass kMaxBitmapSide.
  double Scale() const { return scale_; }
  void SetScale(double scale);
  // The size in pixels of its own, which View and the PNG files have.
  int DeviceWidth() const;
  int DeviceHeight() const;

  // The part of a larger picture the bitmap holds: (0, 0, Width, Height) unless set. Set,
  // it draws each pixel there exactly as a bitmap of the whole picture would at its scale,
  // which lets a form repaint a small area in an image of that area alone; canvas, Pixel
  // and Draw take the picture's coordinates. A new part clears the picture like a new size;
  // raises EInvalidGraphic for one with a negative size or reaching outside 0 to
  // kMaxBitmapSide.
  TRect BoundsRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }
  void SetBoundsRect(const TRect& bounds);

  // The canvas that draws on this bitmap.
  TCanvas& Canvas();

  // The colour at (x, y), or -1 outside the bitmap (its BoundsRect); with a scale, that of
  // the logical pixel's top-left pixel.
  TColor Pixel(int x, int y) const;
  // The pixels of its own, as the display takes them; valid until the next SetSize.
  platform::ImageView View() const;

  // The pixels of its own. Raises EFCreateError when the file cannot be written.
  void SaveToPNG(const std::string& path) const;
  std::vector<std::uint8_t> SaveToPNGBytes() const;
  // Replaces the picture by a PNG image; raises EInvalidGraphic when the bytes are not one
  // (its chunks cut short, damaged or missing), or when it is larger than kMaxDecodedPixels
  // or kMaxBitmapSide allow. The image is decoded when its pixels are first needed (a
  // glyph never drawn never is); one whose compressed data cannot be decoded although every
  // chunk's CRC holds comes out white. Transparent parts come out white. The scale becomes 1.
  void LoadFromPNG(std::span<const std::uint8_t> bytes);

  // Copies another bitmap's size, scale and pixels.
  void Assign(const core::TPersistent& source) override;
  std::string_view ClassName() const override { return "TBitmap"; }
  // Published: Data, the bytes of a PNG image (Glyph.Data = {...} in a form definition).
  static const core::TClassInfo& StaticClassInfo();

 private:
  // The canvas's drawing context (devicecontext) draws on this bitmap's surface and
  // attaches itself to it: the bitmap and its drawing are one thing, split for size.
  friend struct DeviceContext;
  struct Surface;
  void TakeSurface(std::unique_ptr<Surface> surface, const TRect& bounds);
  // The pixels, a PNG image taken but not yet decoded decoded first; null while empty.
  Surface* Pixels() const;
  void MakeSurface(const TRect& bounds, double scale);
  // The pixel of its own that holds a picture column or row: a part's first is not 0.
  std::int64_t DeviceColumn(std::int64_t x) const;
  std::int64_t DeviceRow(std::int64_t y) const;

  int left_ = 0;  // BoundsRect's corner
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1.0;
  mutable std::unique_ptr<Surface> surface_;  // none while empty or not yet decoded
  // A PNG image taken but not decoded yet: libpng and zlib run when its pixels are first
  // needed, into surface_.
  mutable std::vector<std::uint8_t> png_;
  std::uint64_t generation_ = 0;          // counts new surfaces, for canvases drawing on this one
  std::vector<DeviceContext*> attached_;  // canvases drawing here, let go when this one goes
  std::unique_ptr<TCanvas> canvas_;       // made when first asked for
};

}  // namespace ui
