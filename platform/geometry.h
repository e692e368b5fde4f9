#pragma once
// Window ids, points and rectangles, as displays and the accessible tree share them.

#include <cstdint>

namespace platform {

using WindowId = std::uint32_t;
constexpr WindowId kNoWindow = 0;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
