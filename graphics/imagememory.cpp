#include "graphics/imagememory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace ui {

namespace {

struct Mapping {
  void* start;
  std::size_t length;
};

const cairo_user_data_key_t kMapping{};

void Unmap(void* data) {
  const std::unique_ptr<Mapping> mapping(static_cast<Mapping*>(data));
  munmap(mapping->start, mapping->length);
}

// An image on pages of its own; nullptr when the system has none to give. Every page is
// written at once: faulted in together they cost a third less than one by one.
cairo_surface_t* NewMappedImage(int width, int height, int stride) {
  const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  auto mapping = std::make_unique<Mapping>(Mapping{start, length});
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(start), CAIRO_FORMAT_RGB24, width, height, stride);
  // The image unmaps the pages when it goes.
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_set_user_data(image, &kMapping, mapping.get(), Unmap) == CAIRO_STATUS_SUCCESS) {
    mapping.release();
    return image;
  }
  cairo_surface_destroy(image);
  munmap(start, length);
  return nullptr;
}

}  // namespace

cairo_surface_t* NewWhiteImage(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  cairo_surface_t* image = nullptr;
  if (stride > 0 && static_cast<long long>(stride) * height >= kMappedImageBytes)
    image = NewMappedImage(width, height, stride);
  if (image == nullptr) image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
  std::memset(cairo_image_surface_get_data(image), 0xFF,
              static_cast<std::size_t>(cairo_image_surface_get_stride(image)) *
                  static_cast<std::size_t>(height));
  cairo_surface_mark_dirty(image);
  return image;
}

}  // namespace ui
