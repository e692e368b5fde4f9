#pragma once
// The display on a real X server through Xlib. Each top-level window is one X
// window, and its WindowId is that window's X id, so that tools such as xdotool
// and xprop can find it.

#include <memory>
#include <string>

#include "platform/display.h"

namespace platform {

// Connects to the X server `name` (":0"), or to $DISPLAY when it is empty. Throws
// DisplayError, whose one-line message names DISPLAY, when there is no server to open.
std::unique_ptr<Display> OpenX11Display(const std::string& name = "");

}  // namespace platform
