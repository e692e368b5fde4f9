#pragma once
// Where a top-level window's frame goes: the primary monitor, the frame the window
// manager draws around the client area, and the frame centred on the monitor.

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// The window manager's frame around a client area, in pixels on each side.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// Top-left corner of the frame around a width x height client area centred in
// `area`; a frame larger than the area keeps its top-left corner (and title) inside.
Point CenteredFrame(const Rect& area, int width, int height, const FrameExtents& extents);

// Whether an EWMH window manager runs: one found running is kept until its check window
// is destroyed (Connection::RunningManager); that none runs, for the event being handled
// (Connection::Answers).
WindowManager FindWindowManager(const Connection& connection);

// _NET_FRAME_EXTENTS as set on the window, if it is.
std::optional<FrameExtents> ReadFrameExtents(const Connection& connection, unsigned long window);

// Asks the window manager for the extents of a window not yet mapped; it answers by
// setting _NET_FRAME_EXTENTS on the window. Sent with the next flush.
void SendFrameExtentsRequest(const Connection& connection, unsigned long window);

// Asks and waits for the answer, at most `limit`; other events stay queued.
std::optional<FrameExtents> RequestFrameExtents(const Connection& connection, unsigned long window,
                                                std::chrono::milliseconds limit);

// What a window manager reads to choose the frame of a window, and which window manager.
struct Decorations {
  bool dialog = false;
  bool fixedSize = false;
  bool noCaptionButtons = false;
  bool stayOnTop = false;
  bool transient = false;
  unsigned long manager = 0;
  bool operator==(const Decorations&) const = default;
};

Decorations DecorationsOf(const WindowHints& hints, bool transient, const WindowManager& manager);

// The frames the window manager put around windows shown before: a window with the same
// decorations is centred on the same frame without asking and waiting again (the window
// manager's answer costs it a stand-in window each time). Corrected from what the window
// manager sets on the windows it frames.
class KnownFrames {
 public:
  std::optional<FrameExtents> Find(const Decorations& decorations) const;
  void Remember(const Decorations& decorations, const FrameExtents& extents);

 private:
  std::vector<std::pair<Decorations, FrameExtents>> known_;
};

// Where the client area's top-left corner is on the screen.
Point ClientOrigin(const Connection& connection, unsigned long window);

}  // namespace platform::x11
