#pragma once
// One top-level window of the display: an X window with the window manager
// properties its hints ask for, placed when shown, showing the last image presented.

#include <chrono>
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
  // `frames` outlives the window. A window that will be transient for another when shown
  // says so, which helps to create it where it will show.
  TopLevel(const Connection& connection, KnownFrames& frames, const WindowHints& hints,
           bool transient);
  ~TopLevel();
  TopLevel(const TopLevel&) = delete;
  TopLevel& operator=(const TopLevel&) = delete;

  // The X window's id, which is also the display's WindowId.
  unsigned long Xid() const { return window_; }
  const WindowHints& Hints() const { return hints_; }
  // The client area's size as the server last reported it.
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetHints(const WindowHints& hints);
  // Maps the window, transient for `transientFor` (an X window, 0 for none). A
  // centred window first waits at most `extentsWait` for the frame the window
  // manager will put around it.
  void Show(unsigned long transientFor, std::chrono::milliseconds extentsWait);
  void Hide();
  // `userTime` is the server time of the latest user input, for focus stealing rules.
  // Nothing is asked when a Reclaim at that time or later is still in force.
  void Activate(unsigned long userTime);
  // Asks for the focus that the window manager gave to `blocked`, a window this one is
  // modal for, at the server time `now`; the window manager restores this window too
  // if it had iconified it. In force until this window loses the focus or hides.
  void Reclaim(unsigned long now, unsigned long blocked);
  void OnFocusOut() { reclaimedAt_.reset(); }
  // The X window this one is shown modally for, 0 when none or hidden.
  unsigned long ModalFor() const { return shown_ ? transientFor_ : 0; }
  void Present(const ImageView& image, const Rect& changed) { store_.Present(image, changed); }
  bool PresentPart(const ImageView& part, Point at) { return store_.PresentPart(part, at); }

  // Map, unmap, configure and property events of this window. A new client size comes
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
  void RequestActivation(unsigned long time, unsigned long current);
  // The window manager changed WM_STATE at server time `time`.
  void OnWmStateChanged(unsigned long time);
  // A shown window whose frame offers no minimise, iconified all the same, asks once to be
  // shown again.
  void AskToBeShownAgain();

  const Connection& connection_;
  KnownFrames& frames_;
  WindowHints hints_;
  // Where the window was created, until it is first shown.
  std::optional<Point> createdAt_;
  unsigned long window_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool shown_ = false;
  unsigned long transientFor_ = 0;
  // The window manager may forget states set before mapping: they are asked for
  // again once, when the window is first mapped after Show.
  bool statesRequested_ = true;
  std::optional<unsigned long> reclaimedAt_;
  // As the last MapNotify or UnmapNotify said.
  bool mapped_ = false;
  // The server time at which WM_STATE last became Iconic while shown; none once it is not.
  std::optional<unsigned long> iconicSince_;
  // This iconify has been answered; when the last restore was asked for, so that a window
  // manager that iconifies the window again at once is left to it.
  bool restoreAsked_ = false;
  std::optional<Time> lastRestore_;
  Point frame_;
  std::optional<Centring> centring_;
  // The decorations of this show, when the window manager reports frames.
  std::optional<Decorations> decorations_;
  BackingStore store_;
};

using WindowTable = std::unordered_map<WindowId, std::unique_ptr<TopLevel>>;

}  // namespace platform::x11
