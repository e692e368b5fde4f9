/*
 * Reads a window's pixels through XClient, waits for them to settle, and writes them out with
 * cairo. Read returns either an image whose pixel count matches its size or an empty one, and the
 * functions after it rely on that when they index pixels.
 */
#include "tools/windowshots/screenshot.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>

namespace tests::e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRereadAfter = std::chrono::milliseconds(30);

Image Read(const XClient& client, unsigned long window) {
  const platform::Rect area = client.Geometry(window);
  Image image{area.width, area.height, {}};
  if (area.width > 0 && area.height > 0) {
    image.pixels = client.ReadPixels(window, area.width, area.height);
  }
  // A 10 x 5 window must give 50 pixels; otherwise the size is dropped too, so at() is not led
  // past the end.
  if (image.pixels.size() != static_cast<std::size_t>(area.width) * area.height) image = {};
  return image;
}

// A window of one flat colour counts as unpainted, however long it has been shown.
bool Painted(const Image& image) {
  return !image.empty() && std::any_of(image.pixels.begin(), image.pixels.end(),
                                       [&](std::uint32_t p) { return p != image.pixels[0]; });
}

}  // namespace

// Clips first: x = -2 with width 5 counts columns 0 to 2. An area outside the image leaves the
// loops empty and gives 0.
int Image::Count(std::uint32_t colour, const platform::Rect& area) const {
  const int left = std::max(0, area.x);
  const int top = std::max(0, area.y);
  const int right = std::min(width, area.x + area.width);
  const int bottom = std::min(height, area.y + area.height);
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x)
      n += at(x, y) == colour ? 1 : 0;
  }
  return n;
}

Image CapturePainted(const XClient& client, unsigned long window, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  Image last = Read(client, window);
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(kRereadAfter);
    Image next = Read(client, window);
    // Sizes are compared as well because 2 x 6 and 3 x 4 hold equally many pixels.
    if (Painted(next) && next.width == last.width && next.height == last.height &&
        next.pixels == last.pixels) {
      return next;
    }
    // The newest read becomes the one to match, so a window that keeps changing runs into the
    // limit.
    last = std::move(next);
  }
  return {};
}

void SavePng(const Image& image, const std::string& path) {
  if (image.empty()) throw std::runtime_error("no picture to save as " + path);
  // Cairo may pad rows, so they are stepped by stride in bytes, not by width.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, image.width);
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height),
      cairo_surface_destroy);
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  // On failure cairo returns an error surface, not null; its missing data is what shows it.
  if (data == nullptr) throw std::runtime_error("cannot make a picture for " + path);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x)
      row[x] = image.at(x, y);
  }
  // Cairo must be told that its memory was written to directly.
  cairo_surface_mark_dirty(surface.get());
  const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace tests::e2e
