#pragma once
// Internal: the cairo image behind a bitmap.

#include <cairo.h>

#include "graphics/bitmap.h"

namespace ui {

struct TBitmap::Surface {
  explicit Surface(cairo_surface_t* s) : surface(s) {}
  ~Surface() { cairo_surface_destroy(surface); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  cairo_surface_t* surface;
};

}  // namespace ui
