#pragma once
// The primary monitor's area, asked of the server once and kept until the server reports
// that the screen or its monitors changed: asking costs a round trip, and right after a
// window closes that round trip waits behind the window manager's work.

#include "platform/display.h"
#include "platform/x11/connection.h"

union _XEvent;  // Xlib's XEvent

namespace platform::x11 {

// The primary monitor from RandR, the first monitor without a primary one, the whole screen
// without RandR. Kept between events (Connection::Monitors), forgotten at a reported change,
// also one still queued; what it returns is also kept for the event being handled
// (Connection::Answers).
Rect PrimaryMonitorArea(const Connection& connection);

// The primary monitor as asked while handling this event, else as PrimaryMonitorArea: a
// window shown in the same event as the class library placed it goes where it was placed.
Rect KnownMonitorArea(const Connection& connection);

// The primary monitor's part inside the window manager's work area for the current desktop
// (_NET_WORKAREA), asked each time; the whole monitor where there is none, or it and the
// monitor do not meet.
Rect WorkAreaOfPrimary(const Connection& connection);

// Whether `event` reports a change of the screen or its monitors; if so, the kept area is
// forgotten and Xlib's idea of the screen's size brought up to date.
bool ForgetMonitorsOn(const Connection& connection, _XEvent& event);

}  // namespace platform::x11
