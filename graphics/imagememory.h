#pragma once
// Internal: the pixels behind a bitmap. Large images are mapped straight from the system and
// unmapped when they go: malloc keeps freed blocks of that size in its heap for reuse, so a
// transient image (a form's repaint) would stay resident after it is gone.

#include <cairo.h>

namespace ui {

// From this size on, in bytes, an image's pixels are mapped for it alone.
inline constexpr long kMappedImageBytes = 64 * 1024;

// A new white RGB24 image of width x height pixels of its own (both above 0); check its
// status: an image that could not be had is cairo's error surface.
cairo_surface_t* NewWhiteImage(int width, int height);

}  // namespace ui
