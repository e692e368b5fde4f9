#include "platform/x11/eventsource.h"

// X.h defines FocusIn and FocusOut as macros; name the event types before it comes in.
namespace {
constexpr auto kFocusInEvent = platform::EventType::FocusIn;
constexpr auto kFocusOutEvent = platform::EventType::FocusOut;
}  // namespace

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/atspi/bridge.h"
#include "platform/x11/keys.h"
#include "platform/x11/monitors.h"

namespace platform::x11 {
namespace {

struct ButtonName {
  unsigned int xButton;
  MouseButton button;
};

// Buttons 4 to 7 are the wheel, which the class library does not take.
constexpr std::array kButtons = {ButtonName{Button1, MouseButton::Left},
                                 ButtonName{Button2, MouseButton::Middle},
                                 ButtonName{Button3, MouseButton::Right}};

// The time is the monotonic clock at translation, comparable with deadlines; the X event's own
// server time is kept apart in userTime_.
Event Base(EventType type, unsigned long window, unsigned int state) {
  Event event;
  event.type = type;
  event.window = static_cast<WindowId>(window);
  event.modifiers = Modifiers(state);
  event.time = MonotonicNow();
  return event;
}

}  // namespace

EventSource::EventSource(const Connection& connection, const WindowTable& windows)
    : connection_(connection), windows_(windows), modalFocus_(connection, windows) {}

TopLevel* EventSource::Find(unsigned long window) const {
  const auto it = windows_.find(static_cast<WindowId>(window));
  return it == windows_.end() ? nullptr : it->second.get();
}

std::optional<Event> EventSource::Wait(std::optional<Time> deadline) {
  connection_.ForgetAnswers();
  std::vector<pollfd> fds;
  // The bus gets its turn at every wait, also one that returns at once with X events
  // already queued or a deadline reached: the registration would otherwise stand still
  // while the program starts up.
  if (bridge_ != nullptr) bridge_->Process();
  for (;;) {
    if (std::optional<Event> event = Drain()) return event;
    if (hungUp_) {
      // The socket closed without Xlib noticing yet; the server is gone all the same.
      connection_.ThrowLost();
    }
    if (bridge_ != nullptr) {
      if (std::optional<Event> action = bridge_->NextAction()) return action;
    }
    if (deadline && MonotonicNow() >= *deadline) return std::nullopt;

    timer_.Set(deadline);
    fds.assign({pollfd{connection_.Fd(), POLLIN, 0}, pollfd{timer_.Fd(), POLLIN, 0}});
    int timeout = -1;
    if (bridge_ != nullptr) {
      bridge_->AddWaits(fds);
      // The bus's own time-outs (a call unanswered) need no precision.
      if (const std::optional<Time> due = bridge_->Deadline()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - MonotonicNow());
        timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
      }
    }
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw DisplayError(std::string("cannot wait for the X display: ") + std::strerror(errno));
    }
    if ((fds[1].revents & POLLIN) != 0) timer_.Acknowledge();
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) hungUp_ = true;
    if (bridge_ != nullptr) bridge_->Process();
  }
}

std::optional<Event> EventSource::Drain() {
  ::Display* display = connection_.Handle();
  connection_.Check();
  // XPending sends what is buffered and reads what has arrived, without blocking.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (std::optional<Event> translated = Translate(event)) return translated;
  }
  // The loss may have been noticed during XPending, which then just ends the loop; without this
  // check it would pass for an empty queue.
  connection_.Check();
  return std::nullopt;
}

std::optional<Event> EventSource::Translate(XEvent& event) {
  if (ForgetMonitorsOn(connection_, event)) return std::nullopt;
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
      return Button(event);
    case MotionNotify:
      return Motion(event);
    case KeyPress:
    case KeyRelease:
      return Key(event);
    case FocusIn:
    case FocusOut:
      return Focus(event);
    case ClientMessage:
      return Protocol(event);
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      return std::nullopt;
    case DestroyNotify:
      if (std::optional<WindowManager>& running = connection_.RunningManager();
          running && running->checkWindow == event.xdestroywindow.window) {
        running.reset();
      }
      return std::nullopt;
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case PropertyNotify:
      if (TopLevel* window = Find(event.xany.window)) return window->OnStructureEvent(event);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<Event> EventSource::Button(const XEvent& xevent) {
  const XButtonEvent& x = xevent.xbutton;
  if (Find(x.window) == nullptr) return std::nullopt;
  for (const ButtonName& name : kButtons) {
    if (name.xButton != x.button) continue;
    Event event =
        Base(x.type == ButtonPress ? EventType::MouseDown : EventType::MouseUp, x.window, x.state);
    event.button = name.button;
    event.point = {x.x, x.y};
    // Presses alone move the user time, and wheel buttons never get this far.
    if (x.type == ButtonPress) userTime_ = x.time;
    return event;
  }
  return std::nullopt;
}

std::optional<Event> EventSource::Motion(XEvent& xevent) {
  // Only the latest of a run of queued moves matters.
  ::Display* display = connection_.Handle();
  // QueuedAlready looks only at what Xlib has read, so this cannot block. Moves at x 10, 12 and 15
  // with the same window and state become one MouseMove at 15. The run ends at the first different
  // event, which keeps moves in order with clicks and keys.
  while (XEventsQueued(display, QueuedAlready) > 0) {
    XEvent next;
    XPeekEvent(display, &next);
    if (next.type != MotionNotify || next.xmotion.window != xevent.xmotion.window ||
        next.xmotion.state != xevent.xmotion.state) {
      break;
    }
    XNextEvent(display, &xevent);
  }
  const XMotionEvent& x = xevent.xmotion;
  if (Find(x.window) == nullptr) return std::nullopt;
  Event event = Base(EventType::MouseMove, x.window, x.state);
  event.point = {x.x, x.y};
  return event;
}

bool EventSource::IsAutoRepeat(const XEvent& release) const {
  // A held key repeats as release and press with the same time; the classic
  // desktop sends only the repeated key-down.
  ::Display* display = connection_.Handle();
  // The queue is counted first because XPeekEvent blocks when it is empty. If the matching press
  // has not arrived yet, the release counts as a real one.
  if (XEventsQueued(display, QueuedAfterReading) == 0) return false;
  XEvent next;
  XPeekEvent(display, &next);
  return next.type == KeyPress && next.xkey.window == release.xkey.window &&
         next.xkey.keycode == release.xkey.keycode && next.xkey.time == release.xkey.time;
}

std::optional<Event> EventSource::Key(const XEvent& xevent) {
  // A copy, since Xlib's lookup functions take a pointer to a non-const event.
  XKeyEvent x = xevent.xkey;
  if (Find(x.window) == nullptr) return std::nullopt;
  if (x.type == KeyRelease && IsAutoRepeat(xevent)) return std::nullopt;
  KeySym keysym = NoSymbol;
  std::array<char, 32> latin1{};
  XLookupString(&x, latin1.data(), static_cast<int>(latin1.size()), &keysym, nullptr);
  // Index 0 is the unshifted symbol: on a US layout Shift+1 gives exclam as keysym but 1 as base,
  // so the key keeps its digit code.
  const KeySym base = XLookupKeysym(&x, 0);
  Event event = Base(x.type == KeyPress ? EventType::KeyDown : EventType::KeyUp, x.window, x.state);
  event.key = VirtualKey(keysym, base);
  if (x.type == KeyPress) {
    event.text = KeyText(keysym, event.modifiers);
    userTime_ = x.time;
  }
  // A press dropped here has still updated userTime_.
  if (event.key == 0 && event.text.empty()) return std::nullopt;
  return event;
}

std::optional<Event> EventSource::Focus(const XEvent& xevent) {
  const XFocusChangeEvent& x = xevent.xfocus;
  // Keyboard grabs (a window manager's Alt+Tab) and the pointer's focus are not
  // changes of the window that has the focus.
  if (x.mode == NotifyGrab || x.mode == NotifyUngrab || x.detail == NotifyPointer ||
      x.detail == NotifyInferior || Find(x.window) == nullptr) {
    return std::nullopt;
  }
  const auto window = static_cast<WindowId>(x.window);
  if (x.type == FocusIn) {
    if (focused_ == window) return std::nullopt;
    focused_ = window;
    // A blocked window never becomes the active one: the class library hears only
    // of the dialog getting the focus.
    if (modalFocus_.Redirect(x.window, userTime_)) return std::nullopt;
  } else {
    Find(x.window)->OnFocusOut();
    // Only the recorded window may clear the record: if B's FocusIn comes before A's FocusOut,
    // focused_ is already B and has to stay so.
    if (focused_ != window) return std::nullopt;
    focused_ = kNoWindow;
  }
  return Base(x.type == FocusIn ? kFocusInEvent : kFocusOutEvent, x.window, 0);
}

std::optional<Event> EventSource::Protocol(const XEvent& xevent) {
  const XClientMessageEvent& x = xevent.xclient;
  // Format 32 is what makes data.l the valid member to read below.
  if (x.message_type != connection_.Atom(AtomId::WmProtocols) || x.format != 32) {
    return std::nullopt;
  }
  const auto protocol = static_cast<unsigned long>(x.data.l[0]);
  if (protocol == connection_.Atom(AtomId::NetWmPing)) {
    // EWMH's ping is answered by sending the same message back to the root window; a window
    // manager that gets no answer may take the program for hung.
    XEvent reply = xevent;
    reply.xclient.window = connection_.Root();
    XSendEvent(connection_.Handle(), connection_.Root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &reply);
    XFlush(connection_.Handle());
    return std::nullopt;
  }
  if (protocol == connection_.Atom(AtomId::WmDeleteWindow) && Find(x.window) != nullptr) {
    // Nothing is closed here; whoever receives the event decides.
    return Base(EventType::CloseRequest, x.window, 0);
  }
  return std::nullopt;
}

}  // namespace platform::x11
