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
  void Copy(const ImageView& image, const Rect& part);

  std::vector<std::uint32_t> pixels_;  // rows packed, width_ pixels each
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
