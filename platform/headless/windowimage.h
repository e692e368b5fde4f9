#pragma once
// A copy of the image last presented on an offscreen window, which tests read pixel
// by pixel or save as PNG.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

namespace platform {

class WindowImage {
 public:
  WindowImage() = default;
  // Copies the pixels; raises DisplayError for an image that cannot be read.
  explicit WindowImage(const ImageView& image);
  // Copies `area` of an image of the same size; raises DisplayError as above.
  void Update(const ImageView& image, const Rect& area);
  // Copies `part` into this image with its corner at `at`, cut to this image; gives what it
  // covered, in this image's pixels. Raises DisplayError as above.
  Rect Place(const ImageView& part, Point at);

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  ImageView View() const;

  // 0xXXRRGGBB; raises DisplayError outside the image.
  std::uint32_t Pixel(int x, int y) const;

  // Writes the image with cairo's PNG writer; raises DisplayError when that fails.
  void SavePNG(const std::string& path) const;

 private:
  // Copies `part` (inside both) of a readable image of this size.
  void Copy(const ImageView& image, const Rect& part) { Copy(image, part, {part.x, part.y}); }
  // Copies `from` (inside the readable image) to `to` in this one, where it fits.
  void Copy(const ImageView& image, const Rect& from, Point to);

  std::vector<std::uint32_t> pixels_;  // rows packed, width_ pixels each
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
