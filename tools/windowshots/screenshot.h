#pragma once
// What a window shows on the screen, read back from the X server, and saved as PNG.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/x11/testing/xclient.h"

namespace tests::e2e {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  bool empty() const { return pixels.empty(); }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // How many pixels of `area` (clipped to the image) are exactly `colour`.
  int Count(std::uint32_t colour, const platform::Rect& area) const;
};

// The window's pixels once its program has painted it: read until two reads a moment
// apart agree and show more than one colour. Empty when that did not happen in `limit`.
Image CapturePainted(const XClient& client, unsigned long window,
                     std::chrono::milliseconds limit = std::chrono::seconds(3));

// Throws std::runtime_error when the file cannot be written.
void SavePng(const Image& image, const std::string& path);

}  // namespace tests::e2e
