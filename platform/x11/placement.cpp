/*
 * Gathers what is needed to centre a window's frame before the window is mapped: which window
 * manager runs, what frame it draws, and where that frame then goes. The manager's check window is
 * part of the key under which KnownFrames stores extents, so frames learnt from one manager are
 * not found for another with a different check window. A frame that is not known can be requested
 * with a client message, whose answer arrives as a property on the window.
 */
#include "platform/x11/placement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/x11/servertime.h"
#include "platform/x11/wmproperties.h"

namespace platform::x11 {
namespace {

WindowManager AskWindowManager(const Connection& c) {
  const unsigned long check = c.Atom(AtomId::NetSupportingWmCheck);
  const std::vector<long> root = c.ReadLongs(c.Root(), check, XA_WINDOW);
  if (root.size() != 1) return {};
  const auto checkWindow = static_cast<unsigned long>(root[0]);
  // Its destruction says the window manager is gone; selected before the window is read,
  // so that it cannot go unnoticed in between.
  XSelectInput(c.Handle(), checkWindow, StructureNotifyMask);
  // A window manager that died leaves its property behind; its check window says
  // whether it still runs.
  const std::vector<long> child = c.ReadLongs(checkWindow, check, XA_WINDOW);
  // The check window must carry the same property naming itself. A leftover root property fails
  // here, and the default result counts as no manager.
  if (child.size() != 1 || child[0] != root[0]) return {};
  const std::vector<long> supported = c.ReadLongs(c.Root(), c.Atom(AtomId::NetSupported), XA_ATOM);
  const auto request = static_cast<long>(c.Atom(AtomId::NetRequestFrameExtents));
  return {true, std::find(supported.begin(), supported.end(), request) != supported.end(),
          checkWindow};
}

}  // namespace

// An 800x600 client with extents of 4 left, 4 right, 28 top and 4 bottom has an 808x632 frame,
// which goes to 556,224 in a 1920x1080 area at 0,0. A 1232 high frame would start at -76, so max
// moves it back to 0.
Point CenteredFrame(const Rect& area, int width, int height, const FrameExtents& extents) {
  const int frameWidth = width + extents.left + extents.right;
  const int frameHeight = height + extents.top + extents.bottom;
  return {std::max(area.x, area.x + (area.width - frameWidth) / 2),
          std::max(area.y, area.y + (area.height - frameHeight) / 2)};
}

WindowManager FindWindowManager(const Connection& c) {
  c.Check();
  if (const std::optional<WindowManager>& running = c.RunningManager()) return *running;
  // That none runs is asked again with the next event: one may have started since.
  std::optional<WindowManager>& known = c.Answers().windowManager;
  if (!known) {
    known = AskWindowManager(c);
    if (known->present) c.RunningManager() = known;
  }
  return *known;
}

std::optional<FrameExtents> ReadFrameExtents(const Connection& c, unsigned long window) {
  const std::vector<long> v = c.ReadLongs(window, c.Atom(AtomId::NetFrameExtents), XA_CARDINAL);
  // The property lists left, right, top, bottom, the order of the fields in FrameExtents. A
  // missing property gives no values and ends here too.
  if (v.size() != 4) return std::nullopt;
  return FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                      static_cast<int>(v[3])};
}

void SendFrameExtentsRequest(const Connection& c, unsigned long window) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = c.Atom(AtomId::NetRequestFrameExtents);
  request.xclient.format = 32;
  // Sent to the root with these two masks, the message reaches the window manager, which holds the
  // redirect selection there.
  XSendEvent(c.Handle(), c.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
}

std::optional<FrameExtents> RequestFrameExtents(const Connection& c, unsigned long window,
                                                std::chrono::milliseconds limit) {
  SendFrameExtentsRequest(c, window);
  if (!WaitForPropertyChange(c, window, c.Atom(AtomId::NetFrameExtents), limit)) {
    return std::nullopt;
  }
  return ReadFrameExtents(c, window);
}

Decorations DecorationsOf(const WindowHints& hints, bool transient, const WindowManager& manager) {
  // Filled by position, so the order must follow the members of Decorations.
  return {hints.dialog,    IsFixedSize(hints), hints.noCaptionButtons,
          hints.stayOnTop, transient,          manager.checkWindow};
}

std::optional<FrameExtents> KnownFrames::Find(const Decorations& decorations) const {
  for (const auto& [known, extents] : known_) {
    if (known == decorations) return extents;
  }
  return std::nullopt;
}

void KnownFrames::Remember(const Decorations& decorations, const FrameExtents& extents) {
  // Overwriting keeps one entry for each set of decorations, so the first match in Find is also
  // the latest extents.
  for (auto& [known, remembered] : known_) {
    if (known == decorations) {
      remembered = extents;
      return;
    }
  }
  known_.emplace_back(decorations, extents);
}

Point ClientOrigin(const Connection& c, unsigned long window) {
  int x = 0;
  int y = 0;
  Window child = 0;
  // A window manager may put the window inside a frame, which makes its own position relative to
  // that frame; translating its corner gives root coordinates.
  XTranslateCoordinates(c.Handle(), window, c.Root(), 0, 0, &x, &y, &child);
  return {x, y};
}

}  // namespace platform::x11
