#pragma once
// The display on a real X server through Xlib. Each top-level window is one X
// window, and its WindowId is that window's X id, so that tools such as xdotool
// and xprop can find it.

#include <memory>
#include <string>

#include "platform/display.h"

namespace platform {

// What a program tells the display as it opens.
struct X11DisplayOptions {
  // An environment variable whose value, a scale from 1 to 4 such as 1.5, overrides the
  // desktop's (the Xft.dpi resource / 96) when set; none when empty. A malformed value is
  // passed over with a line on standard error.
  std::string scaleVariable{};
  // The window the program centres most often (its size and title are not used): the
  // window manager is asked about the frame of one dressed as it as the display opens, so
  // that the first such window shows without waiting for the answer. A plain window when
  // not given.
  WindowHints usualCentredWindow{};
};

// Connects to the X server `name` (":0"), or to $DISPLAY when it is empty. Throws
// DisplayError, whose one-line message names DISPLAY, when there is no server to open.
std::unique_ptr<Display> OpenX11Display(const std::string& name = "",
                                        const X11DisplayOptions& options = {});

}  // namespace platform
