#include "platform/x11/testing/windowwatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tests::e2e {
namespace {

// Windows come and go while this client looks at them; a request about one that has
// just gone fails harmlessly, and so does every other request here: the watch only reads.
// How long Until waits for events before it asks again, for conditions that
// X events do not announce (a program that ends).
constexpr std::chrono::milliseconds kSlice{10};

int IgnoreErrors(::Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

struct WindowWatch::State {
  ::Display* x = nullptr;
  Atom pidAtom = 0;
  // The top-level windows selected for their structure events, and whether each shows.
  std::map<Window, bool> watched;
  std::vector<Showing> showings;

  long PidOf(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        format == 32 && count == 1 && data != nullptr) {
      pid = *reinterpret_cast<const long*>(data);
    }
    if (data != nullptr) XFree(data);
    return pid;
  }

  // A window created on the root before or while this watch runs. It may have been
  // mapped before the selection took effect: then it counts as shown from now on.
  void Watch(Window window) {
    if (watched.contains(window)) return;
    watched[window] = false;
    XSelectInput(x, window, StructureNotifyMask);
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, window, &a) && a.map_state != IsUnmapped) Mapped(window);
  }

  void Mapped(Window window) {
    const auto now = Clock::now();
    auto it = watched.find(window);
    if (it == watched.end() || it->second) return;
    it->second = true;
    showings.push_back({window, PidOf(window), now, std::nullopt});
  }

  void Closed(Window window, bool destroyed) {
    const auto now = Clock::now();
    auto it = watched.find(window);
    if (it == watched.end()) return;
    if (it->second) {
      auto showing = std::find_if(showings.rbegin(), showings.rend(),
                                  [&](const Showing& s) { return s.window == window; });
      if (showing != showings.rend()) showing->closed = now;
    }
    if (destroyed) {
      watched.erase(it);
    } else {
      it->second = false;
    }
  }

  void Handle(const XEvent& e) {
    switch (e.type) {
      case CreateNotify:
        if (e.xcreatewindow.parent == DefaultRootWindow(x) && !e.xcreatewindow.override_redirect) {
          Watch(e.xcreatewindow.window);
        }
        break;
      case MapNotify:
        Mapped(e.xmap.window);
        break;
      case UnmapNotify:
        // A client withdrawing its window also sends a synthetic copy to the root.
        if (!e.xunmap.send_event) Closed(e.xunmap.window, false);
        break;
      case DestroyNotify:
        Closed(e.xdestroywindow.window, true);
        break;
      default:
        break;
    }
  }
};

WindowWatch::WindowWatch(const std::string& display) : state_(std::make_unique<State>()) {
  XSetErrorHandler(IgnoreErrors);
  state_->x = XOpenDisplay(display.c_str());
  if (state_->x == nullptr) throw std::runtime_error("cannot connect to the X display " + display);
  ::Display* x = state_->x;
  state_->pidAtom = XInternAtom(x, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, SubstructureNotifyMask);
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, root, &rootReturn, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(x, children[i], &a) && !a.override_redirect) {
        state_->Watch(children[i]);
      }
    }
  }
  if (children != nullptr) XFree(children);
  XSync(x, False);
}

WindowWatch::~WindowWatch() {
  XCloseDisplay(state_->x);
}

void WindowWatch::Poll() {
  while (XPending(state_->x) > 0) {
    XEvent event;
    XNextEvent(state_->x, &event);
    state_->Handle(event);
  }
}

bool WindowWatch::Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    Poll();
    if (done()) return true;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(state_->x), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), kSlice.count())));
  }
}

std::vector<Showing> WindowWatch::ShowingsOf(long pid) const {
  std::vector<Showing> found;
  for (const Showing& s : state_->showings) {
    if (s.pid == pid) found.push_back(s);
  }
  return found;
}

const std::vector<Showing>& WindowWatch::AllShowings() const {
  return state_->showings;
}

}  // namespace tests::e2e
