/*
 * Keeps the primary monitor's rectangle in the connection and asks the server only when none is
 * kept. ForgetMonitorsOn drops it for an event that reports a change on the root window, and
 * PrimaryMonitorArea runs the same check over queued events before it relies on a kept area.
 * WorkAreaOfPrimary then cuts the monitor down with window manager properties that it reads anew
 * on each call.
 */
#include "platform/x11/monitors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <vector>

namespace platform::x11 {
namespace {

// X servers send a ConfigureNotify for the root window with every RandR change, the size
// unchanged or not, and for monitors a client sets (xrandr --setmonitor), which no RandR
// event reports; the RandR events cover servers that send only those.
bool IsMonitorChange(const Connection& c, const XEvent& event) {
  if (event.xany.window != c.Root()) return false;
  if (event.type == ConfigureNotify) return true;
  const int base = c.Monitors().randrEventBase;
  return base >= 0 && (event.type == base + RRScreenChangeNotify || event.type == base + RRNotify);
}

// Xlib calls this while it scans its queue, where a predicate must not call Xlib itself, so it
// only compares; the forgetting is left to the loop below.
Bool MatchesMonitorChange(::Display*, XEvent* event, XPointer connection) {
  return IsMonitorChange(*reinterpret_cast<const Connection*>(connection), *event) ? True : False;
}

// Changes the server reported since the area was kept, still in the queue or just arrived.
void ForgetQueuedChanges(const Connection& c) {
  XEvent event;
  while (XCheckIfEvent(c.Handle(), &event, MatchesMonitorChange,
                       reinterpret_cast<XPointer>(const_cast<Connection*>(&c)))) {
    ForgetMonitorsOn(c, event);
  }
}

// Changes are asked for before the first answer, so that none after it goes unseen.
void WatchForChanges(const Connection& c) {
  MonitorWatch& watch = c.Monitors();
  if (watch.selected) return;
  // Each XSelectInput replaces this connection's earlier mask for the window, so another selection
  // on the root has to include this one.
  XSelectInput(c.Handle(), c.Root(), StructureNotifyMask);
  int eventBase = 0;
  int errorBase = 0;
  if (XRRQueryExtension(c.Handle(), &eventBase, &errorBase)) {
    watch.randrEventBase = eventBase;
    XRRSelectInput(c.Handle(), c.Root(),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }
  watch.selected = true;
}

Rect AskPrimaryMonitor(const Connection& c) {
  WatchForChanges(c);
  Rect area{0, 0, DisplayWidth(c.Handle(), c.Screen()), DisplayHeight(c.Handle(), c.Screen())};
  if (c.Monitors().randrEventBase < 0) return area;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(c.Handle(), c.Root(), True, &count);
  if (monitors != nullptr && count > 0) {
    const XRRMonitorInfo* chosen = &monitors[0];
    // The first monitor stands in until a primary one turns up. A chosen monitor of zero size
    // leaves the whole screen as the answer.
    for (int i = 0; i < count; ++i) {
      if (monitors[i].primary) chosen = &monitors[i];
    }
    if (chosen->width > 0 && chosen->height > 0) {
      area = {chosen->x, chosen->y, chosen->width, chosen->height};
    }
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return area;
}

}  // namespace

Rect PrimaryMonitorArea(const Connection& c) {
  c.Check();
  std::optional<Rect>& kept = c.Monitors().area;
  // This resets the optional that kept refers to when a change is queued, so the next test must
  // come after it.
  if (kept) ForgetQueuedChanges(c);
  if (!kept) {
    const Rect area = AskPrimaryMonitor(c);
    c.Check();
    kept = area;
  }
  c.Answers().monitorArea = *kept;
  return *kept;
}

Rect KnownMonitorArea(const Connection& c) {
  c.Check();
  const std::optional<Rect>& known = c.Answers().monitorArea;
  return known ? *known : PrimaryMonitorArea(c);
}

Rect WorkAreaOfPrimary(const Connection& c) {
  const Rect monitor = PrimaryMonitorArea(c);
  const std::vector<long> areas = c.ReadLongs(c.Root(), c.Atom(AtomId::NetWorkarea), XA_CARDINAL);
  const std::vector<long> current =
      c.ReadLongs(c.Root(), c.Atom(AtomId::NetCurrentDesktop), XA_CARDINAL);
  c.Check();
  std::size_t desktop =
      current.size() == 1 && current[0] >= 0 ? static_cast<std::size_t>(current[0]) : 0;
  // Each desktop has four values: x, y, width, height. Desktop 2 needs twelve; if only four are
  // given, the first desktop's area serves.
  if (4 * desktop + 4 > areas.size()) desktop = 0;
  if (areas.size() < 4) return monitor;
  // The overlap of both rectangles: a monitor at 1920,0 of 1920x1080 and a work area at 0,0 of
  // 3840x1040 give 1920,0 and 1920x1040.
  const long left = std::max<long>(monitor.x, areas[4 * desktop]);
  const long top = std::max<long>(monitor.y, areas[4 * desktop + 1]);
  const long right =
      std::min<long>(long{monitor.x} + monitor.width, areas[4 * desktop] + areas[4 * desktop + 2]);
  const long bottom = std::min<long>(long{monitor.y} + monitor.height,
                                     areas[4 * desktop + 1] + areas[4 * desktop + 3]);
  if (right <= left || bottom <= top) return monitor;
  return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
              static_cast<int>(bottom - top)};
}

bool ForgetMonitorsOn(const Connection& c, XEvent& event) {
  if (!IsMonitorChange(c, event)) return false;
  c.Monitors().area.reset();
  // Keeps DisplayWidth and DisplayHeight current, which AskPrimaryMonitor starts from.
  if (c.Monitors().randrEventBase >= 0) XRRUpdateConfiguration(&event);
  return true;
}

}  // namespace platform::x11
