#pragma once
// Watches the top-level windows of an X display the way a user sees them come and go:
// each showing runs from the window's MapNotify to its UnmapNotify or DestroyNotify,
// both stamped on the monotonic clock as they arrive.
// Its interface is free of Xlib, whose macros break ordinary C++ code.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tests::e2e {

using Clock = std::chrono::steady_clock;

struct Showing {
  unsigned long window = 0;
  long pid = 0;  // the window's _NET_WM_PID, 0 when it has none
  Clock::time_point mapped;
  std::optional<Clock::time_point> closed;

  bool Open() const { return !closed.has_value(); }
};

class WindowWatch {
 public:
  // Connects to `display` and watches every top-level window from now on. Windows
  // vanish while they are looked at, so it makes Xlib ignore failed requests in the
  // whole process (other connections too) rather than end it.
  // Throws std::runtime_error when the display cannot be opened.
  explicit WindowWatch(const std::string& display);
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // Handles events until `done` holds (asked at once, after each batch of events and
  // every few milliseconds); false when `limit` passed first.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Handles the events that have arrived, without waiting.
  void Poll();

  // The showings of the windows that `pid` made, in the order they began.
  std::vector<Showing> ShowingsOf(long pid) const;
  // Every showing, whoever made the window.
  const std::vector<Showing>& AllShowings() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tests::e2e
