#pragma once
// Keeps the focus on a shown modal dialog. The window manager may give the focus to a
// window that the dialog blocks (xfwm4 does when it iconifies the dialog,
// icewm on a click); it then goes on to the dialog, which the window manager brings
// back if it had iconified it. One request for each such move: a focus that comes
// straight back to the blocked window with no input from the user in between is left
// where the window manager puts it, rather than fought over.

#include <optional>

#include "platform/display.h"
#include "platform/x11/connection.h"
#include "platform/x11/toplevel.h"

namespace platform::x11 {

class ModalFocus {
 public:
  ModalFocus(const Connection& connection, const WindowTable& windows);

  // For the focus arriving at `window`, `userTime` being the server time of the
  // latest user input. True when a shown modal dialog blocks the window: its focus
  // has then been asked for the dialog, or left alone as above.
  bool Redirect(unsigned long window, unsigned long userTime);

 private:
  // The innermost of the modal dialogs shown for `window`, one for the other.
  TopLevel* BlockingDialog(unsigned long window) const;

  const Connection& connection_;
  const WindowTable& windows_;
  std::optional<Time> lastRedirect_;
  unsigned long userTimeAtLast_ = 0;
};

}  // namespace platform::x11
