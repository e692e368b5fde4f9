#pragma once
// What the package's programs (the demo, the timedmsg command, formview and the examples)
// tell the libraries beneath them, which know no program of their own: the environment
// variable that overrides the desktop's scale, the folder their matched faces are kept in,
// and the dress of the timed message's dialog, the window they centre most often.

#include "platform/display.h"
#include "platform/x11/x11display.h"

namespace timedmsg {

// For ui::KeepFacesIn: $XDG_CACHE_HOME/timedmsg/<program>.faces.
inline constexpr const char* kFacesFolder = "timedmsg";
inline constexpr const char* kScaleVariable = "TIMEDMSG_SCALE";

// The decorations the dialog's window asks for: a fixed dialog, on top, without caption
// buttons, centred.
platform::WindowHints DialogDress();

// For platform::OpenX11Display: TIMEDMSG_SCALE overrides the desktop's scale, and the
// window manager is asked about the dialog's frame as the display opens.
platform::X11DisplayOptions DisplayOptions();

}  // namespace timedmsg
