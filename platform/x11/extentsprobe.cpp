#include "platform/x11/extentsprobe.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/deadlinetimer.h"
#include "platform/x11/placement.h"
#include "platform/x11/wmproperties.h"

namespace platform::x11 {

ExtentsProbe::ExtentsProbe(const Connection& connection, KnownFrames& frames,
                           const WindowHints& dress)
    : connection_(connection), frames_(frames), dress_(dress) {
  ::Display* display = connection_.Handle();
  XSetWindowAttributes attributes{};
  window_ = XCreateWindow(display, connection_.Root(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                          0, &attributes);
  WriteFrameHints(connection_, window_, dress_);
  WriteSizeHints(connection_, window_, dress_, nullptr);
  // Sent now, so that the window manager answers while the program reads its forms and
  // fonts; nobody waits for the answer.
  SendFrameExtentsRequest(connection_, window_);
  connection_.Flush();
  askedAt_ = MonotonicNow();
}

ExtentsProbe::~ExtentsProbe() {
  if (!connection_.Lost()) XDestroyWindow(connection_.Handle(), window_);
}

std::chrono::milliseconds ExtentsProbe::Wait(std::chrono::milliseconds limit) {
  // An answer stays: once seen, the server need not be asked again.
  if (!answered_) {
    if (const std::optional<FrameExtents> answer = ReadFrameExtents(connection_, window_)) {
      frames_.Remember(DecorationsOf(dress_, false, FindWindowManager(connection_)), *answer);
      answered_ = true;
    }
  }
  if (answered_) return limit;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(askedAt_ + limit - MonotonicNow());
  return std::clamp(left, std::chrono::milliseconds::zero(), limit);
}

}  // namespace platform::x11
