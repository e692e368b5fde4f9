#pragma once
// Whether the window manager answers a request for the frame extents of a window
// not yet mapped, as EWMH has it do. fluxbox lists the request as supported but
// answers only for windows it already manages, and every centred window would wait
// for an answer that does not come. The question is asked once, when the display
// opens, about a window of our own that is never mapped, dressed as the windows most
// often centred are, so that its answer also places the first of them without a wait.

#include <chrono>
#include <optional>

#include "platform/display.h"
#include "platform/x11/connection.h"
#include "platform/x11/placement.h"

namespace platform::x11 {

class ExtentsProbe {
 public:
  // Its answer goes into `frames` (which outlives it) for windows dressed as `dress`.
  ExtentsProbe(const Connection& connection, KnownFrames& frames, const WindowHints& dress);
  ~ExtentsProbe();
  ExtentsProbe(const ExtentsProbe&) = delete;
  ExtentsProbe& operator=(const ExtentsProbe&) = delete;

  // How long a window about to be mapped may wait for its extents: `limit` while the
  // window manager answers or may still answer the probe, nothing once it has left
  // the probe unanswered that long.
  std::chrono::milliseconds Wait(std::chrono::milliseconds limit);

 private:
  const Connection& connection_;
  KnownFrames& frames_;
  WindowHints dress_;
  unsigned long window_ = 0;
  Time askedAt_{};
  bool answered_ = false;
};

}  // namespace platform::x11
