/*
 * Gets timestamps out of the X server by waiting for a PropertyNotify event, which carries the
 * server's time. ServerTime causes such an event itself and then uses the same wait as callers
 * expecting a change from someone else. The window must select property changes before the change
 * is made.
 */
#include "platform/x11/servertime.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "platform/x11/deadlinetimer.h"

namespace platform::x11 {
namespace {

Bool IsPropertyChange(::Display*, XEvent* event, XPointer arg) {
  const auto* wanted = reinterpret_cast<const XPropertyEvent*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->atom;
}

}  // namespace

std::optional<unsigned long> WaitForPropertyChange(const Connection& c, unsigned long window,
                                                   unsigned long property,
                                                   std::chrono::milliseconds limit) {
  XFlush(c.Handle());
  XPropertyEvent wanted{};
  wanted.window = window;
  wanted.atom = property;
  const Time deadline = MonotonicNow() + limit;
  for (;;) {
    c.Check();
    XEvent event;
    // The queue is searched before sleeping, because events Xlib has already read no longer make
    // the descriptor readable. A matching event queued before the call counts too.
    if (XCheckIfEvent(c.Handle(), &event, IsPropertyChange, reinterpret_cast<XPointer>(&wanted))) {
      return event.xproperty.time;
    }
    const Time left = deadline - MonotonicNow();
    if (left <= Time::zero()) return std::nullopt;
    pollfd fd{c.Fd(), POLLIN, 0};
    // Rounded up: a remaining 0.4 ms would otherwise become a poll of 0 and spin until the
    // deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    if (poll(&fd, 1, static_cast<int>(ms)) > 0 && (fd.revents & (POLLHUP | POLLERR)) != 0) {
      XPending(c.Handle());  // lets Xlib notice the loss
      c.Check();
      return std::nullopt;
    }
  }
}

std::optional<unsigned long> ServerTime(const Connection& c, unsigned long window,
                                        std::chrono::milliseconds limit) {
  const unsigned long property = c.Atom(AtomId::TimedMsgTimestamp);
  const unsigned char nothing = 0;
  // Appending zero bytes leaves the property's contents alone, yet the server still reports a
  // change.
  XChangeProperty(c.Handle(), window, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
  return WaitForPropertyChange(c, window, property, limit);
}

}  // namespace platform::x11
