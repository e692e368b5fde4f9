/*
 * Keeps a picture in a cairo image surface and moves it to and from PNG, other bitmaps and raw
 * pixel views. An empty bitmap has no surface, so readers test for one first. SetSize is where
 * surfaces are made; LoadFromPNG and Assign call it twice to get a fresh one, then paint the
 * source on it. Code that reads pixels directly flushes the surface beforehand, so that pending
 * drawing has reached memory.
 */
#include "ui/bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "core/typinfo.h"
#include "ui/bitmapsurface.h"
#include "ui/devicecontext.h"
#include "ui/graphics.h"

namespace ui {

namespace {

struct PngReader {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

// Supplies exactly length bytes or fails. The offset never passes the end, so the subtraction
// cannot wrap: with 100 bytes and offset 96, a request for 8 finds 4 left and reports a read
// error, which is how truncated data is noticed.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WritePng(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

const core::TClassInfo& TBitmap::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TBitmap, core::TPersistent>("TBitmap")
          .Binary(
              "Data",
              [](const TBitmap& b) {
                // SaveToPNGBytes throws on an empty bitmap, so that case is answered here with no
                // bytes.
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
  canvas_.reset();
  // Canvases still drawing here now draw nowhere instead of on freed memory.
  while (!attached_.empty())
    attached_.back()->SetTarget(nullptr);
}

// The same size returns early and keeps the pixels; a new size starts white and drops the old
// picture. The new surface is complete before any member changes, so a throw leaves the bitmap as
// it was. If either side is 0, there is no surface.
void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
    throw EInvalidGraphic("A bitmap cannot be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  if (width == width_ && height == height_) return;
  std::unique_ptr<Surface> surface;
  if (width > 0 && height > 0) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo reports failure through an error surface, not a null pointer, and that surface must be
    // released too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      throw EInvalidGraphic("Not enough memory for a bitmap of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    // Fills whole rows by stride, which may exceed width * 4. Setting all bytes to 0xFF makes each
    // pixel white.
    std::memset(cairo_image_surface_get_data(s), 0xFF,
                static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * height);
    // Tells cairo that the memory was changed behind its back.
    cairo_surface_mark_dirty(s);
    surface = std::make_unique<Surface>(s);
  }
  surface_ = std::move(surface);
  width_ = width;
  height_ = height;
  ++generation_;
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

// Gives -1 outside the picture. With a stride of 40, pixel (2, 3) starts at byte 3 * 40 + 2 * 4 =
// 128; a value of 0xFF8000 there splits into red 255, green 128 and blue 0.
TColor TBitmap::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  cairo_surface_flush(surface_->surface);
  const unsigned char* data = cairo_image_surface_get_data(surface_->surface);
  std::uint32_t p;
  std::memcpy(
      &p,
      data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_->surface) +
          x * 4,
      4);
  return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
             static_cast<int>(p & 0xFF));
}

// The view borrows this bitmap's pixels and must not be used after a resize, load or assignment
// replaces the surface.
platform::ImageView TBitmap::View() const {
  if (!surface_) return {};
  cairo_surface_flush(surface_->surface);
  return platform::ImageView{
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_->surface)),
      width_, height_, cairo_image_surface_get_stride(surface_->surface)};
}

void TBitmap::SaveToPNG(const std::string& path) const {
  if (!surface_) throw EInvalidGraphic("An empty bitmap cannot be saved as '" + path + "'");
  cairo_surface_flush(surface_->surface);
  cairo_status_t status = cairo_surface_write_to_png(surface_->surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw EFCreateError("Cannot write the image file '" + path +
                        "': " + cairo_status_to_string(status));
}

std::vector<std::uint8_t> TBitmap::SaveToPNGBytes() const {
  if (!surface_) throw EInvalidGraphic("An empty bitmap cannot be saved");
  cairo_surface_flush(surface_->surface);
  std::vector<std::uint8_t> out;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface_->surface, WritePng, &out);
  if (status != CAIRO_STATUS_SUCCESS)
    throw EInvalidGraphic(std::string("Cannot encode the bitmap: ") +
                          cairo_status_to_string(status));
  return out;
}

// Decoding finishes before the bitmap is touched, so data that is no PNG leaves the old picture
// alone.
void TBitmap::LoadFromPNG(std::span<const std::uint8_t> bytes) {
  PngReader reader{bytes};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    throw EInvalidGraphic("The data is not a PNG image");
  }
  int width = cairo_image_surface_get_width(image);
  int height = cairo_image_surface_get_height(image);
  try {
    // Going through 0 x 0 defeats SetSize's early return, so an image of the same size also gets a
    // white surface.
    SetSize(0, 0);
    SetSize(width, height);
  } catch (...) {
    // The decoded image is a plain pointer, so it has to be released by hand before the error
    // travels on.
    cairo_surface_destroy(image);
    throw;
  }
  if (surface_) {
    cairo_t* cr = cairo_create(surface_->surface);
    // Painting blends with the white below, as RGB24 keeps no alpha: half-transparent black ends
    // up mid grey.
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(image);
}

void TBitmap::Assign(const core::TPersistent& source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this test, the SetSize(0, 0) below would erase the source itself.
  if (bitmap == this) return;
  SetSize(0, 0);
  SetSize(bitmap->width_, bitmap->height_);
  // Both bitmaps now have the same size, so a surface here means the source has one as well.
  if (surface_) {
    cairo_surface_flush(bitmap->surface_->surface);
    cairo_t* cr = cairo_create(surface_->surface);
    cairo_set_source_surface(cr, bitmap->surface_->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
}

}  // namespace ui
