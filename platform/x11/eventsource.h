#pragma once
// The display's input: waits on the X connection and the deadline together,
// answers the window manager's protocol messages, and turns X events into Events.

#include <optional>

#include "platform/display.h"
#include "platform/x11/connection.h"
#include "platform/x11/deadlinetimer.h"
#include "platform/x11/modalfocus.h"
#include "platform/x11/toplevel.h"

union _XEvent;  // Xlib's XEvent

namespace platform::atspi {
class Bridge;
}

namespace platform::x11 {

class EventSource {
 public:
  EventSource(const Connection& connection, const WindowTable& windows);

  // The next event for one of the windows, or nothing once the deadline passed.
  std::optional<Event> Wait(std::optional<Time> deadline);

  // Serves the accessibility bus from the same wait, while set; its actions come back
  // as events.
  void SetBridge(atspi::Bridge* bridge) { bridge_ = bridge; }

  // Server time of the latest key or button press, 0 before the first.
  unsigned long UserTime() const { return userTime_; }

 private:
  // Reads what the server has sent; returns the first Event it gives.
  std::optional<Event> Drain();
  std::optional<Event> Translate(_XEvent& event);
  std::optional<Event> Button(const _XEvent& event);
  std::optional<Event> Motion(_XEvent& event);
  std::optional<Event> Key(const _XEvent& event);
  std::optional<Event> Focus(const _XEvent& event);
  std::optional<Event> Protocol(const _XEvent& event);
  bool IsAutoRepeat(const _XEvent& release) const;
  TopLevel* Find(unsigned long window) const;

  const Connection& connection_;
  const WindowTable& windows_;
  DeadlineTimer timer_;
  ModalFocus modalFocus_;
  unsigned long userTime_ = 0;
  WindowId focused_ = kNoWindow;
  bool hungUp_ = false;
  atspi::Bridge* bridge_ = nullptr;
};

}  // namespace platform::x11
