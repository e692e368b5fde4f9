#pragma once
// What the bridge asks of the display it serves.

#include <optional>

#include "platform/geometry.h"

namespace platform::atspi {

// Where windows lie on the screen; asked while a call is answered.
class WindowPlaces {
 public:
  virtual ~WindowPlaces() = default;
  // The window's frame as the window manager drew it (its client area without one).
  virtual std::optional<Rect> Frame(WindowId window) = 0;
  // The client area's top-left corner on the screen.
  virtual std::optional<Point> ClientOrigin(WindowId window) = 0;
};

}  // namespace platform::atspi
