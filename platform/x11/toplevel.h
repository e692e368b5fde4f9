#pragma once
// One top-level window of the display: an X window with the window manager
// properties its hints ask for, placed when shown, showing the last image presented.

#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/display.h"
#include "platform/x11/backingstore.h"
#include "platform/x11/connection.h"
#include "platform/x11/placement.h"

union _XEvent;  // Xlib's XEvent

namespace platform::x11 {

class TopLevel {
 public:
  TopLevel(const Connection& connection, const WindowHints& hints);
  ~TopLevel();
  TopLevel(const TopLevel&) = delete;
  TopLevel& operator=(const TopLevel&) = delete;

  // The X window's id, which is also the display's WindowId.
  unsigned long Xid() const { return window_; }
  const WindowHints& Hints() const { return hints_; }

  void SetHints(const WindowHints& hints);
  // Maps the window, transient for `transientFor` (an X window, 0 for none).
  void Show(unsigned long transientFor);
  void Hide();
  // `userTime` is the server time of the latest user input, for focus stealing rules.
  void Activate(unsigned long userTime);
  void Present(const ImageView& image) { store_.Present(image); }

  // Map, configure and property events of this window. A new client size comes
  // back as a Resized event.
  std::optional<Event> OnStructureEvent(const _XEvent& event);

 private:
  // Keeps a centred window centred while the window manager maps and frames it.
  struct Centring {
    Rect area;
    FrameExtents extents;
    Point frame;
    Time until{};
    int corrections = 0;
    bool mapped = false;
    bool settled = false;
  };

  void CorrectCentring();

  const Connection& connection_;
  WindowHints hints_;
  unsigned long window_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool shown_ = false;
  Point frame_;
  std::optional<Centring> centring_;
  BackingStore store_;
};

using WindowTable = std::unordered_map<WindowId, std::unique_ptr<TopLevel>>;

}  // namespace platform::x11
