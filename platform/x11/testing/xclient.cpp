/*
 * Gives a test its own Xlib connection on which it reads window state, waits for events, and makes
 * the requests a window manager or another program would make. The event waits go through
 * WaitForEvent, which takes events off the connection's single queue and drops those that do not
 * match. So call Select before causing an event, and wait for events in the order they come, or
 * one wait swallows what the next needs. Methods that change the display finish with XSync or
 * XFlush, since a request left in Xlib's buffer would not reach the server.
 */
#include "platform/x11/testing/xclient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace tests {
namespace {

// How long Select waits for a window another connection made, generous for a loaded
// machine.
constexpr std::chrono::milliseconds kWindowLimit{30000};

// True at the first event that `match` accepts; the events before it are lost, those after it stay
// queued. Events that have already arrived are looked at even when `limit` is zero.
bool WaitForEvent(::Display* x, std::chrono::milliseconds limit,
                  const std::function<bool(const XEvent&)>& match) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // XPending also flushes the output buffer and counts events Xlib has already read. Poll sees
    // only the socket, so it would sleep through those if this loop did not empty the queue first.
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      if (match(event)) return true;
    }
    // Rounded up, so that 0.4 ms left becomes 1 and is still waited for; rounding down would give
    // 0 and end the wait early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return false;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    // The result does not matter: after data, a timeout or a signal, the loop looks at the queue
    // and the deadline again.
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

// Moves a channel's bits to the top of an 8-bit channel.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // Without a set bit the search for the lowest one below would never end properly.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0)
    ++shift;
  int bits = 0;
  while (((mask >> (shift + bits)) & 1) != 0)
    ++bits;
  const unsigned long value = (pixel & mask) >> shift;
  // A 5-bit channel of 31 becomes 31 << 3 = 248, so white on a 16-bit screen reads as 0xF8 there,
  // not 0xFF. A 10-bit channel of 1023 becomes 1023 >> 2 = 255.
  return static_cast<std::uint32_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

// Empty both for a window without children and for a failed query. Covering relies on the stacking
// order being kept.
std::vector<Window> Children(::Display* x, Window window) {
  Window rootWindow = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> list;
  if (XQueryTree(x, window, &rootWindow, &parent, &children, &count) && children != nullptr) {
    list.assign(children, children + count);  // bottom to top
  }
  if (children != nullptr) XFree(children);
  return list;
}

// The window itself or the first of its descendants that a window manager manages.
Window ClientIn(::Display* x, Window window, Atom wmState) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A length of 0 fetches no data but still reports the type, which is 0 only when the window
  // lacks the property.
  XGetWindowProperty(x, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                     &after, &data);
  if (data != nullptr) XFree(data);
  if (type != 0) return window;
  // Depth first, since a window manager may nest the client several windows deep in its frame.
  for (Window child : Children(x, window)) {
    if (const Window client = ClientIn(x, child, wmState)) return client;
  }
  return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
  if (x_ == nullptr) throw std::runtime_error("cannot connect to the X display " + display);
}

XClient::~XClient() {
  XCloseDisplay(x_);
}

unsigned long XClient::Root() const {
  return DefaultRootWindow(x_);
}

// False makes the server create an atom it does not know yet, so a new name gives a usable atom
// rather than 0.
unsigned long XClient::InternAtom(const std::string& name) const {
  return XInternAtom(x_, name.c_str(), False);
}

std::vector<long> XClient::Atoms(const std::string& names) const {
  std::vector<long> atoms;
  std::istringstream words(names);
  for (std::string name; words >> name;)
    atoms.push_back(static_cast<long>(InternAtom(name)));
  return atoms;
}

void XClient::Sync() const {
  XSync(x_, False);
}

XClient::Property XClient::Read(unsigned long window, const std::string& name) const {
  Property p;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts units of four bytes, so at most 256 KiB are read from the start of the
  // value.
  if (XGetWindowProperty(x_, window, InternAtom(name), 0, 65536, False, AnyPropertyType, &p.type,
                         &p.format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands over format 32 as C longs, which take 8 bytes each where long is 64 bits wide, so
    // they cannot be copied as 4-byte items.
    if (p.format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      p.longs.assign(longs, longs + count);
    } else {
      // Three items of format 16 make 3 * 2 = 6 bytes.
      p.bytes.assign(reinterpret_cast<const char*>(data), count * (p.format / 8));
    }
  }
  if (data != nullptr) XFree(data);
  return p;
}

XClient::SizeHints XClient::ReadSizeHints(unsigned long window) const {
  XSizeHints size{};
  long supplied = 0;
  SizeHints hints;
  if (!XGetWMNormalHints(x_, window, &size, &supplied)) return hints;
  // The flags tell which hints the window really set. The sizes below are copied regardless, so
  // they mean something only when minSize or maxSize is true.
  hints.programPosition = (size.flags & PPosition) != 0;
  hints.minSize = (size.flags & PMinSize) != 0;
  hints.maxSize = (size.flags & PMaxSize) != 0;
  hints.minWidth = size.min_width;
  hints.minHeight = size.min_height;
  hints.maxWidth = size.max_width;
  hints.maxHeight = size.max_height;
  return hints;
}

bool XClient::TakesInput(unsigned long window) const {
  XWMHints* hints = XGetWMHints(x_, window);
  if (hints == nullptr) return false;
  // The input field counts only when InputHint is flagged; a window that leaves it out is reported
  // as not taking input.
  const bool input = (hints->flags & InputHint) != 0 && hints->input;
  XFree(hints);
  return input;
}

platform::Rect XClient::Geometry(unsigned long window) const {
  XWindowAttributes a{};
  XGetWindowAttributes(x_, window, &a);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the frame once a window
  // manager has reparented the window. Translating the window's own origin to the root gives the
  // place on the screen.
  XTranslateCoordinates(x_, window, Root(), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

platform::Rect XClient::OuterGeometry(unsigned long window) const {
  XWindowAttributes a{};
  XGetWindowAttributes(x_, window, &a);
  const platform::Rect inside = Geometry(window);
  // With a border of 2, an inside of 200x100 at (10, 30) becomes 204x104 at (8, 28).
  return {inside.x - a.border_width, inside.y - a.border_width, inside.width + 2 * a.border_width,
          inside.height + 2 * a.border_width};
}

bool XClient::Viewable(unsigned long window) const {
  XWindowAttributes a{};
  return XGetWindowAttributes(x_, window, &a) && a.map_state == IsViewable;
}

unsigned long XClient::Focus() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x_, &focus, &revert);
  // PointerRoot is a special value, not a window: the focus then follows the pointer.
  return focus == PointerRoot ? 0 : focus;
}

unsigned long XClient::Frame(unsigned long window) const {
  // Climbs until the parent is the root. The root itself has no parent and is returned as it is; a
  // failed query ends the climb at the window reached so far.
  for (;;) {
    Window rootWindow = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x_, window, &rootWindow, &parent, &children, &count)) return window;
    if (children != nullptr) XFree(children);
    if (parent == rootWindow || parent == 0) return window;
    window = parent;
  }
}

unsigned long XClient::Covering(unsigned long window) const {
  const Window frame = Frame(window);
  const platform::Rect area = OuterGeometry(frame);
  const Atom wmState = InternAtom("WM_STATE");
  const std::vector<Window> children = Children(x_, Root());
  auto above = std::find(children.begin(), children.end(), frame);
  // The frame is no child of the root when `window` is the root itself or has gone meanwhile.
  if (above == children.end()) return 0;
  // The list runs from bottom to top, so what follows the frame lies above it. The lowest window
  // that overlaps is the one reported, not the topmost.
  for (++above; above != children.end(); ++above) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x_, *above, &a) || a.map_state != IsViewable) continue;
    const platform::Rect r = OuterGeometry(*above);
    // Strict comparisons, so windows that merely touch do not overlap: an area from 0 with width
    // 100 and a window at 100 fail on 100 < 100.
    const bool overlaps = r.x < area.x + area.width && area.x < r.x + r.width &&
                          r.y < area.y + area.height && area.y < r.y + r.height;
    if (!overlaps) continue;
    const Window client = ClientIn(x_, *above, wmState);
    return client != 0 ? client : *above;
  }
  return 0;
}

std::vector<std::uint32_t> XClient::ReadPixels(unsigned long window, int width, int height) const {
  std::vector<std::uint32_t> pixels;
  // The server refuses this for a window that is not viewable or a rectangle that reaches outside
  // it. A null image gives an empty vector.
  XImage* image = XGetImage(x_, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows follow one another from the top, so the pixel at (x, y) ends up at index y * width +
      // x.
      const unsigned long p = XGetPixel(image, x, y);
      pixels.push_back(Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 |
                       Channel(p, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return pixels;
}

bool XClient::WaitForWindow(unsigned long window, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  XWindowAttributes a{};
  // Asking about an unknown window raises BadWindow, on which Xlib's default error handler ends
  // the process; a caller needs a handler that ignores it. The question is put at least once, even
  // with a limit of zero.
  while (XGetWindowAttributes(x_, window, &a) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    poll(nullptr, 0, 1);
  }
  return true;
}

void XClient::Select(unsigned long window, Watch what) {
  // Indexed by the value of Watch, so the order here must match the order of its enumerators.
  const long masks[] = {StructureNotifyMask, PropertyChangeMask, SubstructureNotifyMask,
                        KeyPressMask};
  WaitForWindow(window, kWindowLimit);
  XWindowAttributes a{};
  XGetWindowAttributes(x_, window, &a);
  // XSelectInput replaces this connection's whole mask for the window. Adding the old mask keeps
  // earlier selections, so Structure followed by Properties watches both.
  XSelectInput(x_, window, a.your_event_mask | masks[static_cast<int>(what)]);
  // Once this returns the selection is in force, and changes made afterwards by other connections
  // are reported.
  XSync(x_, False);
}

bool XClient::WaitForMap(unsigned long window, std::chrono::milliseconds limit) {
  // Works with Structure selected on the window or Children on its parent, as xmap.window names
  // the mapped window in both cases. A window mapped before the selection gives no event.
  return WaitForEvent(
      x_, limit, [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == window; });
}

bool XClient::WaitForPropertyChange(unsigned long window, const std::string& name,
                                    std::chrono::milliseconds limit) {
  const Atom property = InternAtom(name);
  return WaitForEvent(x_, limit, [&](const XEvent& e) {
    // Needs Properties selected on the window. Deleting the property counts as a change too, since
    // the event's state is not looked at.
    return e.type == PropertyNotify && e.xproperty.window == window && e.xproperty.atom == property;
  });
}

std::string XClient::WaitForTypedText(unsigned long window, std::size_t length,
                                      std::chrono::milliseconds limit) {
  std::string text;
  // On a timeout the caller gets what was typed until then. The length is checked only after a key
  // press, so even a length of 0 waits for one.
  WaitForEvent(x_, limit, [&](const XEvent& e) {
    if (e.type != KeyPress || e.xkey.window != window) return false;
    XKeyEvent key = e.xkey;
    char typed[16];
    const int count = XLookupString(&key, typed, sizeof typed, nullptr, nullptr);
    // Keys such as Shift type nothing and add 0 bytes. The buffer has no terminating null, so the
    // count decides how much is taken.
    text.append(typed, static_cast<std::size_t>(std::max(count, 0)));
    return text.size() >= length;
  });
  return text;
}

bool XClient::WaitForClientMessage(unsigned long window, long data1,
                                   std::chrono::milliseconds limit) {
  // A message sent with an empty event mask goes to the client that created the window, so waiting
  // for one on a window of this connection needs no Select.
  return WaitForEvent(x_, limit, [&](const XEvent& e) {
    return e.type == ClientMessage && e.xclient.window == window && e.xclient.data.l[1] == data1;
  });
}

XClient::Message XClient::WaitForRootMessage(const std::string& type,
                                             std::chrono::milliseconds limit) {
  const Atom wanted = InternAtom(type);
  Message message;
  WaitForEvent(x_, limit, [&](const XEvent& e) {
    if (e.type != ClientMessage || e.xclient.message_type != wanted) return false;
    message.window = e.xclient.window;
    // Filled only on a match; after a timeout `data` is empty, so check `window` before indexing
    // it.
    message.data.assign(e.xclient.data.l, e.xclient.data.l + 5);
    return true;
  });
  return message;
}

void XClient::SendProtocol(unsigned long window, const std::string& protocol, long data1) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = InternAtom("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(InternAtom(protocol));
  event.xclient.data.l[1] = data1;
  // With an empty event mask the server delivers to the window's creator, whatever events that
  // client selected.
  XSendEvent(x_, window, False, NoEventMask, &event);
  XFlush(x_);
}

void XClient::Resize(unsigned long window, int width, int height) {
  XResizeWindow(x_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Sends the request without waiting for its effect. A window manager may intercept it and choose
  // another size, so read the geometry again rather than assume it.
  XFlush(x_);
}

void XClient::SetFocus(unsigned long window) {
  // The server refuses the focus to a window that is not viewable. If the window later stops being
  // viewable, the focus goes to its nearest viewable ancestor.
  XSetInputFocus(x_, window, RevertToParent, CurrentTime);
  XSync(x_, False);
}

void XClient::Unmap(unsigned long window) {
  XUnmapWindow(x_, window);
  XSync(x_, False);
}

void XClient::SetWmState(unsigned long window, bool iconic) {
  const Atom type = InternAtom("WM_STATE");
  // The second long is the icon window, 0 for none. They are longs because Xlib expects format 32
  // data that way. This only writes the property; hiding the window takes Unmap as well.
  const long state[2] = {iconic ? IconicState : NormalState, 0};
  XChangeProperty(x_, window, type, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state), 2);
  XSync(x_, False);
}

void XClient::PoseAsWindowManager(const std::vector<std::string>& supported) {
  const Window check = XCreateSimpleWindow(x_, Root(), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = InternAtom("_NET_SUPPORTING_WM_CHECK");
  // EWMH has the root name the check window and the check window name itself, which lets a program
  // tell a live window manager from a leftover root property. The window is never mapped and lasts
  // as long as this connection.
  for (const Window window : {Root(), check}) {
    XChangeProperty(x_, window, property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  }
  std::vector<long> atoms;
  for (const std::string& name : supported)
    atoms.push_back(static_cast<long>(InternAtom(name)));
  XChangeProperty(x_, Root(), InternAtom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  XSync(x_, False);
}

void XClient::SetCardinals(unsigned long window, const std::string& name,
                           const std::vector<long>& values) {
  // An empty vector leaves the property present with no items, which differs from an absent one.
  XChangeProperty(x_, window, InternAtom(name), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  XSync(x_, False);
}

unsigned long XClient::OpenWindow(const std::string& title, const platform::Rect& area) {
  const Window window =
      XCreateSimpleWindow(x_, Root(), area.x, area.y, static_cast<unsigned>(area.width),
                          static_cast<unsigned>(area.height), 0, 0, 0x808080);
  XStoreName(x_, window, title.c_str());
  XSizeHints size{};
  // PPosition tells the window manager that the program chose the position, so it has a reason to
  // keep it.
  size.flags = PPosition | PSize;
  size.x = area.x;
  size.y = area.y;
  size.width = area.width;
  size.height = area.height;
  XSetWMNormalHints(x_, window, &size);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(x_, window, &hints);
  // Mapped only after the hints are set, because a window manager reads them when it takes up the
  // window.
  XMapWindow(x_, window);
  XSync(x_, False);
  return window;
}

void XClient::CoverAndUncover(const platform::Rect& area) {
  XSetWindowAttributes a{};
  // Keeps the window manager from framing or moving the cover, so it lies exactly over the area.
  a.override_redirect = True;
  a.background_pixel = 0xFF00FF;
  const Window cover =
      XCreateWindow(x_, Root(), area.x, area.y, static_cast<unsigned>(area.width),
                    static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(x_, cover);
  XSync(x_, False);
  // Destroying the cover also unmaps it, and the server can then ask the windows beneath to
  // repaint.
  XDestroyWindow(x_, cover);
  XSync(x_, False);
}

void XClient::SetMonitors(const std::vector<Monitor>& monitors) {
  for (const Monitor& m : monitors) {
    // Allocated with no outputs, so the monitor is just a named area of the screen.
    XRRMonitorInfo* info = XRRAllocateMonitor(x_, 0);
    info->name = InternAtom(m.name);
    info->primary = m.primary;
    info->x = m.area.x;
    info->y = m.area.y;
    info->width = m.area.width;
    info->height = m.area.height;
    // The physical size in millimetres, at 4 pixels each: 1920 pixels give 480 mm, about 102 dpi.
    info->mwidth = m.area.width / 4;
    info->mheight = m.area.height / 4;
    XRRSetMonitor(x_, Root(), info);
    XRRFreeMonitors(info);
  }
  XSync(x_, False);
}

void XClient::DeleteMonitors(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    XRRDeleteMonitor(x_, Root(), InternAtom(name));
  XSync(x_, False);
}

void XClient::SetOutputMode(int width, int height) {
  XRRScreenResources* resources = XRRGetScreenResources(x_, Root());
  if (resources == nullptr || resources->ncrtc < 1 || resources->noutput < 1) {
    // The resources must be freed here, as the throw skips the release further down.
    if (resources != nullptr) XRRFreeScreenResources(resources);
    throw std::runtime_error("the X server has no RandR output to set a mode on");
  }
  RROutput output = resources->outputs[0];
  RRMode mode = 0;
  for (int i = 0; i < resources->nmode; ++i) {
    if (static_cast<int>(resources->modes[i].width) == width &&
        static_cast<int>(resources->modes[i].height) == height) {
      mode = resources->modes[i].id;
    }
  }
  // No mode of this size is known to the server, so one is made.
  if (mode == 0) {
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    XRRModeInfo* info = XRRAllocModeInfo(name.c_str(), static_cast<int>(name.size()));
    info->width = static_cast<unsigned>(width);
    info->height = static_cast<unsigned>(height);
    // Pixels per second for 60 Hz over the totals including blanking: 1024x768 gives 60 * 1056 *
    // 776 = 49,167,360. The totals below must use the same 32 and 8, or the rate is no longer 60.
    info->dotClock =
        60ul * static_cast<unsigned long>(width + 32) * static_cast<unsigned long>(height + 8);
    info->hTotal = static_cast<unsigned>(width + 32);
    info->vTotal = static_cast<unsigned>(height + 8);
    mode = XRRCreateMode(x_, Root(), info);
    XRRFreeModeInfo(info);
    // A created mode belongs to no output yet, and the server rejects a configuration whose output
    // lacks the mode.
    XRRAddOutputMode(x_, output, mode);
  }
  // Reads the configuration timestamp from `resources`, so they are freed only afterwards. The
  // status is checked after that, so a refusal leaks nothing.
  const Status status = XRRSetCrtcConfig(x_, resources, resources->crtcs[0], CurrentTime, 0, 0,
                                         mode, RR_Rotate_0, &output, 1);
  XRRFreeScreenResources(resources);
  XSync(x_, False);
  if (status != RRSetConfigSuccess) throw std::runtime_error("the X server refused the mode");
}

}  // namespace tests
