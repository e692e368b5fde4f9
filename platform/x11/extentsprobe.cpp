#include "platform/x11/extentsprobe.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/deadlinetimer.h"
#include "platform/x11/placement.h"

namespace platform::x11 {

ExtentsProbe::ExtentsProbe(const Connection& connection) : connection_(connection) {
  ::Display* display = connection_.Handle();
  XSetWindowAttributes attributes{};
  window_ = XCreateWindow(display, connection_.Root(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                          0, &attributes);
  // Sent with the next request that flushes; nobody waits for the answer.
  SendFrameExtentsRequest(connection_, window_);
  askedAt_ = MonotonicNow();
}

ExtentsProbe::~ExtentsProbe() {
  if (!connection_.Lost()) XDestroyWindow(connection_.Handle(), window_);
}

std::chrono::milliseconds ExtentsProbe::Wait(std::chrono::milliseconds limit) const {
  // An answer stays: once seen, the server need not be asked again.
  if (!answered_) answered_ = ReadFrameExtents(connection_, window_).has_value();
  if (answered_) return limit;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(askedAt_ + limit - MonotonicNow());
  return std::clamp(left, std::chrono::milliseconds::zero(), limit);
}

}  // namespace platform::x11
