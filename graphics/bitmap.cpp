/*
 * Keeps a bitmap's picture in one of two forms: a cairo image surface, or the bytes of a PNG image
 * whose decoding waits until pixels are needed. A new size, scale or part goes through
 * MakeSurface, which builds a white surface and hands it to TakeSurface. A loaded PNG, or a copy
 * of one still undecoded, goes to TakeSurface without a surface and has its bytes stored
 * afterwards. Code that reads pixels asks Pixels(), which decodes waiting bytes first and gives
 * null when there is no surface. Logical coordinates become surface pixels through differences of
 * DeviceEdge values.
 */
#include "graphics/bitmap.h"

#include <cairo.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "core/typinfo.h"
#include "graphics/bitmapsurface.h"
#include "graphics/devicecontext.h"
#include "graphics/devicepixels.h"
#include "graphics/graphics.h"
#include "graphics/imagememory.h"
#include "graphics/pngchunks.h"

namespace ui {

namespace {

struct PngReader {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // The offset never passes the end, so the subtraction cannot wrap. Cairo needs exactly the
  // length it asks for, so a short rest is an error and not a partial read.
  if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// Lays an image with alpha onto white where it was decoded: premultiplied, a colour over
// white is the colour plus what the alpha leaves of the white. Then the pixels are opaque.
void OntoWhite(cairo_surface_t* image) {
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  int width = cairo_image_surface_get_width(image);
  int height = cairo_image_surface_get_height(image);
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so the row is found on the byte pointer before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];
      // Half-transparent red, 0x80800000 premultiplied, leaves 127 of white: red becomes 128 + 127
      // = 255, green and blue 127, giving 0xFFFF7F7F. A premultiplied colour is at most its alpha,
      // so no sum passes 255 and spills into the next channel.
      std::uint32_t white = 255 - (p >> 24);
      std::uint32_t r = ((p >> 16) & 0xFF) + white;
      std::uint32_t g = ((p >> 8) & 0xFF) + white;
      std::uint32_t b = (p & 0xFF) + white;
      row[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
}

// Cairo tells user data apart by the key's address, so the value does not matter.
const cairo_user_data_key_t kDecodedImage{};

// The decoded image's own pixels as an opaque surface of the bitmap's format, which takes
// the image over and keeps it as long as it lives: no second copy of the pixels.
cairo_surface_t* AsOpaque(cairo_surface_t* image) {
  if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24) return image;
  cairo_surface_flush(image);
  OntoWhite(image);
  // Cairo neither copies nor owns memory given this way. The image must therefore outlive the new
  // surface, which the user data below sees to by destroying it along with that surface.
  cairo_surface_t* opaque = cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(image), CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
      cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image));
  if (cairo_surface_status(opaque) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(opaque, &kDecodedImage, image, [](void* decoded) {
        cairo_surface_destroy(static_cast<cairo_surface_t*>(decoded));
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(opaque);
    throw EInvalidGraphic("Not enough memory for the PNG image");
  }
  return opaque;
}

// Cairo hands over the encoded image in pieces, in order, so appending them gives the whole.
cairo_status_t WritePng(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The image's pixels as an opaque surface of the bitmap's format; null when it cannot be
// decoded.
cairo_surface_t* DecodePng(std::span<const std::uint8_t> bytes, int width, int height) {
  PngReader reader{bytes};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  // The bitmap's bounds were already set from the PNG's header, and Pixel computes addresses from
  // them, so an image of any other size is refused. Cairo returns an error surface instead of
  // null, which is why it can be destroyed here.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_width(image) != width ||
      cairo_image_surface_get_height(image) != height) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32) {
    try {
      return AsOpaque(image);
    } catch (const EInvalidGraphic&) {
      return nullptr;  // AsOpaque let the image go
    }
  }
  // Another layout of pixels (a newer cairo's for deep colour): drawn onto a plain bitmap.
  cairo_surface_t* plain = NewWhiteImage(width, height);
  // When this allocation failed, the error surface is returned as it is, so the caller has to
  // check the status as well as null.
  if (cairo_surface_status(plain) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(plain);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(image);
  return plain;
}

}  // namespace

const core::TClassInfo& TBitmap::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TBitmap, core::TPersistent>("TBitmap")
          .Binary(
              "Data",
              [](const TBitmap& b) {
                // SaveToPNGBytes raises for an empty bitmap, so that case is answered before the
                // call.
                return b.Empty() ? std::vector<std::uint8_t>() : b.SaveToPNGBytes();
              },
              [](TBitmap& b, const std::vector<std::uint8_t>& bytes) { b.LoadFromPNG(bytes); })
          .StoredWhen([](const TBitmap& b) { return !b.Empty(); })
          .Build();
  return info;
}

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int width, int height) {
  SetSize(width, height);
}

TBitmap::~TBitmap() {
  // The bitmap's own canvas goes while the surface and the list of attached contexts still exist.
  // The loop after it ends only because SetTarget(nullptr) takes a context off that list.
  canvas_.reset();
  // Canvases still drawing here now draw nowhere instead of on freed memory.
  while (!attached_.empty())
    attached_.back()->SetTarget(nullptr);
}

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
    throw EInvalidGraphic("A bitmap cannot be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  // An unchanged size keeps the picture; any other starts again in white, with the corner and
  // scale kept.
  if (width == width_ && height == height_) return;
  MakeSurface(TRect{left_, top_, left_ + width, top_ + height}, scale_);
}

void TBitmap::SetScale(double scale) {
  // Also false for NaN.
  if (!(scale >= platform::kSmallestScale && scale <= platform::kLargestScale))
    throw EInvalidGraphic("A bitmap's scale must be from 1 to 4, not " + std::to_string(scale));
  if (scale == scale_) return;
  MakeSurface(BoundsRect(), scale);
}

void TBitmap::SetBoundsRect(const TRect& bounds) {
  if (bounds.Left < 0 || bounds.Top < 0 || bounds.Right < bounds.Left ||
      bounds.Bottom < bounds.Top || bounds.Right > kMaxBitmapSide || bounds.Bottom > kMaxBitmapSide)
    throw EInvalidGraphic("A bitmap cannot hold the part from (" + std::to_string(bounds.Left) +
                          ", " + std::to_string(bounds.Top) + ") to (" +
                          std::to_string(bounds.Right) + ", " + std::to_string(bounds.Bottom) +
                          ") of a picture");
  if (bounds == BoundsRect()) return;
  MakeSurface(bounds, scale_);
}

// The difference of two edges, not the width times the scale. At scale 1.5, parts covering 0 to 3
// and 3 to 6 share the edge of 3, so they meet without a gap or an overlap.
int TBitmap::DeviceWidth() const {
  return static_cast<int>(DeviceColumn(std::int64_t{left_} + width_));
}

int TBitmap::DeviceHeight() const {
  return static_cast<int>(DeviceRow(std::int64_t{top_} + height_));
}

std::int64_t TBitmap::DeviceColumn(std::int64_t x) const {
  return DeviceEdge(x, scale_) - DeviceEdge(std::int64_t{left_}, scale_);
}

std::int64_t TBitmap::DeviceRow(std::int64_t y) const {
  return DeviceEdge(y, scale_) - DeviceEdge(std::int64_t{top_}, scale_);
}

void TBitmap::MakeSurface(const TRect& bounds, double scale) {
  const int width = bounds.Width();
  const int height = bounds.Height();
  // A part's own pixels are those between its edges' pixels in the whole picture.
  const std::int64_t left = DeviceEdge(std::int64_t{bounds.Left}, scale);
  const std::int64_t top = DeviceEdge(std::int64_t{bounds.Top}, scale);
  const std::int64_t deviceWidth = DeviceEdge(std::int64_t{bounds.Right}, scale) - left;
  const std::int64_t deviceHeight = DeviceEdge(std::int64_t{bounds.Bottom}, scale) - top;
  // The logical limit alone is not enough: 10000 pixels pass it, but at scale 4 they would need
  // 40000.
  if (deviceWidth > kMaxBitmapSide || deviceHeight > kMaxBitmapSide)
    throw EInvalidGraphic("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels cannot be drawn " + std::to_string(scale) + " times as large");
  std::unique_ptr<Surface> surface;
  // With a side of 0 the surface stays null, yet the bounds and scale are still taken over.
  if (width > 0 && height > 0) {
    cairo_surface_t* s =
        NewWhiteImage(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      throw EInvalidGraphic("Not enough memory for a bitmap of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    // Drawing stays in logical pixels; cairo renders glyphs at the finer resolution.
    if (scale != 1.0) cairo_surface_set_device_scale(s, scale, scale);
    // Whole pixels away from the picture's corner, so that everything lands on the same
    // pixels as in the whole.
    if (left != 0 || top != 0)
      cairo_surface_set_device_offset(s, static_cast<double>(-left), static_cast<double>(-top));
    surface = std::make_unique<Surface>(s);
  }
  // Set only after the checks and the allocation, so a refused size or scale leaves the old
  // picture as it was.
  scale_ = scale;
  TakeSurface(std::move(surface), bounds);
}

// Clears any waiting PNG bytes, so a caller that wants to store some must do it after this call.
// The scale is left to the caller, and the raised generation tells canvases that their surface was
// replaced.
void TBitmap::TakeSurface(std::unique_ptr<Surface> surface, const TRect& bounds) {
  surface_ = std::move(surface);
  png_.clear();
  left_ = bounds.Left;
  top_ = bounds.Top;
  width_ = bounds.Width();
  height_ = bounds.Height();
  ++generation_;
}

TBitmap::Surface* TBitmap::Pixels() const {
  if (!png_.empty()) {
    // The bytes are taken out before decoding, so an image that fails is not tried again at each
    // call. The clear is needed because a moved-from vector has no guaranteed content.
    const std::vector<std::uint8_t> png = std::move(png_);
    png_.clear();
    cairo_surface_t* decoded = DecodePng(png, width_, height_);
    // Chunks whose CRCs hold around data that does not decode: white, as a new bitmap.
    if (decoded == nullptr) decoded = NewWhiteImage(width_, height_);
    // If even the white image cannot be allocated, the surface stays null although Empty() is
    // false, so callers test the pointer and not the size.
    if (cairo_surface_status(decoded) == CAIRO_STATUS_SUCCESS)
      surface_ = std::make_unique<Surface>(decoded);
    else
      cairo_surface_destroy(decoded);
  }
  return surface_.get();
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

TColor TBitmap::Pixel(int x, int y) const {
  // The bounds are tested first, so asking for a point outside does not decode a waiting image.
  if (!BoundsRect().Contains(TPoint{x, y}) || Pixels() == nullptr) return -1;
  cairo_surface_flush(surface_->surface);
  const unsigned char* data = cairo_image_surface_get_data(surface_->surface);
  // For a part starting at column 10 with scale 2, x = 12 gives column 24 - 20 = 4 of the surface.
  const std::ptrdiff_t row = DeviceRow(y);
  const std::ptrdiff_t column = DeviceColumn(x);
  std::uint32_t p;
  std::memcpy(&p, data + row * cairo_image_surface_get_stride(surface_->surface) + column * 4, 4);
  return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
             static_cast<int>(p & 0xFF));
}

// The view points into the surface's memory without copying it. Whatever replaces the surface ends
// it: a new scale, part, loaded image or assignment as well as a new size.
platform::ImageView TBitmap::View() const {
  if (Pixels() == nullptr) return {};
  cairo_surface_flush(surface_->surface);
  return platform::ImageView{
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_->surface)),
      DeviceWidth(), DeviceHeight(), cairo_image_surface_get_stride(surface_->surface)};
}

void TBitmap::SaveToPNG(const std::string& path) const {
  // Tested here too, so that the message can name the file. Encoding finishes before the file is
  // touched.
  if (Pixels() == nullptr)
    throw EInvalidGraphic("An empty bitmap cannot be saved as '" + path + "'");
  const std::vector<std::uint8_t> png = SaveToPNGBytes();
  core::WriteWholeFile(path, {reinterpret_cast<const char*>(png.data()), png.size()});
}

// The scale is not kept: a 100 x 50 bitmap at scale 2 is written as 200 x 100 and loads again as
// 200 x 100 at scale 1.
std::vector<std::uint8_t> TBitmap::SaveToPNGBytes() const {
  if (Pixels() == nullptr) throw EInvalidGraphic("An empty bitmap cannot be saved");
  cairo_surface_flush(surface_->surface);
  std::vector<std::uint8_t> out;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface_->surface, WritePng, &out);
  if (status != CAIRO_STATUS_SUCCESS)
    throw EInvalidGraphic(std::string("Cannot encode the bitmap: ") +
                          cairo_status_to_string(status));
  return out;
}

void TBitmap::LoadFromPNG(std::span<const std::uint8_t> bytes) {
  const std::optional<PngHeader> size = PngSize(bytes);
  if (!size) throw EInvalidGraphic("The data is not a PNG image");
  const auto [width, height] = *size;
  // Both limits count: 32767 x 512 is 16776704 pixels and passes, 32767 x 513 is 16809471 and is
  // refused. The header's numbers are judged before the data is copied or decoded.
  if (width > static_cast<std::uint32_t>(kMaxBitmapSide) ||
      height > static_cast<std::uint32_t>(kMaxBitmapSide) ||
      std::int64_t{width} * height > kMaxDecodedPixels) {
    throw EInvalidGraphic("The PNG image is " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels; a bitmap reads at most " +
                          std::to_string(kMaxDecodedPixels) + " pixels (4096 x 4096) and " +
                          std::to_string(kMaxBitmapSide) + " on a side");
  }
  // Its chunks whole now; its pixels decoded when first needed.
  if (!IntactPng(bytes)) throw EInvalidGraphic("The data is not a PNG image");
  std::vector<std::uint8_t> png(bytes.begin(), bytes.end());
  scale_ = 1.0;
  TakeSurface(nullptr, TRect{0, 0, static_cast<int>(width), static_cast<int>(height)});
  png_ = std::move(png);
}

void TBitmap::Assign(const core::TPersistent& source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Otherwise MakeSurface would replace the picture with white before it was copied.
  if (bitmap == this) return;
  if (!bitmap->png_.empty()) {
    // Its image not decoded yet: taken as it is, decoded when needed here too.
    std::vector<std::uint8_t> png = bitmap->png_;
    scale_ = bitmap->scale_;
    TakeSurface(nullptr, bitmap->BoundsRect());
    png_ = std::move(png);
    return;
  }
  // Both surfaces now have the same size, scale and offset, so painting the source at (0, 0) puts
  // each pixel onto its own counterpart without resampling.
  MakeSurface(bitmap->BoundsRect(), bitmap->scale_);
  if (surface_) {
    cairo_surface_flush(bitmap->surface_->surface);
    cairo_t* cr = cairo_create(surface_->surface);
    cairo_set_source_surface(cr, bitmap->surface_->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
}

}  // namespace ui
