#include "platform/x11/toplevel.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>

#include "platform/x11/deadlinetimer.h"
#include "platform/x11/monitors.h"
#include "platform/x11/pixels.h"
#include "platform/x11/wmproperties.h"

namespace platform::x11 {
namespace {

using namespace std::chrono_literals;

// How long after mapping the display keeps a centred window where it belongs.
constexpr auto kCentringPeriod = 1s;
constexpr int kMaxCorrections = 3;
// A window manager that iconifies a window again within this of its restore insists.
constexpr auto kInsistence = 1s;

// Before the first image arrives the window shows the classic button face.
constexpr std::uint32_t kBackground = 0xC0C0C0;

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask | StructureNotifyMask |
                            PropertyChangeMask;

// Whether server time `a` comes after `b`; the 32-bit milliseconds wrap every 49 days.
bool IsLater(unsigned long a, unsigned long b) {
  // The difference is taken modulo 2^32 and read as signed, so the order survives the wrap: for a
  // = 5 and b = 0xFFFFFFFB it is 10, and a is later. Equal times are not later. The narrowing
  // comes first because unsigned long may have 64 bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)) >
         0;
}

int ClientSize(int size) {
  return std::clamp(size, 1, 32767);
}

// Where Show will put the window, when that is known without asking the server anything
// new: created there, the window needs no move before its map, which a window manager
// answers with a round trip of its own.
std::optional<Point> KnownShowPosition(const Connection& c, const KnownFrames& frames,
                                       const WindowHints& hints, bool transient) {
  if (!hints.centered) return hints.position;
  const WindowManager manager = FindWindowManager(c);
  FrameExtents extents;
  if (manager.reportsFrameExtents) {
    const std::optional<FrameExtents> known = frames.Find(DecorationsOf(hints, transient, manager));
    if (!known) return std::nullopt;
    extents = *known;
  }
  return CenteredFrame(KnownMonitorArea(c), hints.width, hints.height, extents);
}

unsigned long CreateXWindow(const Connection& c, const WindowHints& hints, Point at) {
  c.Check();
  ::Display* display = c.Handle();
  // The window takes its visual from the root, which has the default one, so the pixel must be
  // laid out by that visual's channel masks.
  Visual* visual = DefaultVisual(display, c.Screen());
  XSetWindowAttributes attributes{};
  attributes.background_pixel =
      ChannelMap(visual->red_mask, visual->green_mask, visual->blue_mask)(kBackground);
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kEventMask;
  return XCreateWindow(
      display, c.Root(), at.x, at.y, static_cast<unsigned>(ClientSize(hints.width)),
      static_cast<unsigned>(ClientSize(hints.height)), 0, CopyFromParent, InputOutput,
      CopyFromParent, CWBackPixel | CWBitGravity | CWEventMask, &attributes);
}

WindowHints Clamped(WindowHints hints) {
  hints.width = ClientSize(hints.width);
  hints.height = ClientSize(hints.height);
  return hints;
}

}  // namespace

TopLevel::TopLevel(const Connection& connection, KnownFrames& frames, const WindowHints& hints,
                   bool transient)
    : connection_(connection),
      frames_(frames),
      hints_(Clamped(hints)),
      createdAt_(KnownShowPosition(connection, frames, hints_, transient)),
      window_(CreateXWindow(connection, hints_, createdAt_.value_or(hints_.position))),
      width_(hints_.width),
      height_(hints_.height),
      frame_(hints_.position),
      store_(connection, window_) {
  WriteIdentity(connection_, window_, hints_);
  WriteTitle(connection_, window_, hints_.title);
  WriteFrameHints(connection_, window_, hints_);
  WriteSizeHints(connection_, window_, hints_, nullptr);
}

TopLevel::~TopLevel() {
  XDestroyWindow(connection_.Handle(), window_);
}

void TopLevel::SetHints(const WindowHints& newHints) {
  const WindowHints hints = Clamped(newHints);
  if (hints.title != hints_.title) WriteTitle(connection_, window_, hints.title);
  if (hints.className != hints_.className || hints.takesFocus != hints_.takesFocus) {
    WriteIdentity(connection_, window_, hints);
  }
  if (hints.dialog != hints_.dialog || hints.fixedSize != hints_.fixedSize ||
      hints.noCaptionButtons != hints_.noCaptionButtons) {
    WriteFrameHints(connection_, window_, hints);
  }
  const bool resized = hints.width != width_ || hints.height != height_;
  // A fixed size changes in the size hints first, or the window manager refuses it.
  WriteSizeHints(connection_, window_, hints, shown_ ? &frame_ : nullptr);
  if (resized) {
    width_ = hints.width;
    height_ = hints.height;
    XResizeWindow(connection_.Handle(), window_, static_cast<unsigned>(width_),
                  static_cast<unsigned>(height_));
  }
  hints_ = hints;
}

void TopLevel::Show(unsigned long transientFor, std::chrono::milliseconds extentsWait) {
  if (shown_) return;
  WriteShowState(connection_, window_, hints_, transientFor);
  transientFor_ = transientFor;
  statesRequested_ = false;
  reclaimedAt_.reset();
  iconicSince_.reset();
  restoreAsked_ = false;
  frame_ = hints_.position;
  centring_.reset();
  if (hints_.centered) {
    const Rect area = KnownMonitorArea(connection_);
    const WindowManager manager = FindWindowManager(connection_);
    FrameExtents extents;
    // Without an answer the window is centred on guessed extents and corrected once
    // they arrive.
    decorations_.reset();
    if (manager.reportsFrameExtents && extentsWait > extentsWait.zero()) {
      decorations_ = DecorationsOf(hints_, transientFor != 0, manager);
      if (const std::optional<FrameExtents> known = frames_.Find(*decorations_)) {
        extents = *known;
      } else if (const std::optional<FrameExtents> answer =
                     RequestFrameExtents(connection_, window_, extentsWait)) {
        extents = *answer;
        frames_.Remember(*decorations_, extents);
      }
    }
    frame_ = CenteredFrame(area, width_, height_, extents);
    if (manager.present) {
      centring_ = Centring{area, extents, frame_, MonotonicNow() + kCentringPeriod};
    }
  }
  WriteSizeHints(connection_, window_, hints_, &frame_);
  if (createdAt_ != frame_) XMoveWindow(connection_.Handle(), window_, frame_.x, frame_.y);
  createdAt_.reset();  // where the window is after a show is the window manager's affair
  XMapWindow(connection_.Handle(), window_);
  shown_ = true;
}

void TopLevel::Hide() {
  if (!shown_) return;
  XWithdrawWindow(connection_.Handle(), window_, connection_.Screen());
  shown_ = false;
  transientFor_ = 0;
  reclaimedAt_.reset();
  centring_.reset();
  decorations_.reset();
}

void TopLevel::Activate(unsigned long userTime) {
  // After a Reclaim at 5000, user times up to 5000 are ignored and 5001 is passed on.
  if (!shown_ || (reclaimedAt_ && !IsLater(userTime, *reclaimedAt_))) return;
  RequestActivation(userTime, 0);
}

void TopLevel::Reclaim(unsigned long now, unsigned long blocked) {
  if (!shown_) return;
  RequestActivation(now, blocked);
  reclaimedAt_ = now;
}

void TopLevel::RequestActivation(unsigned long time, unsigned long current) {
  ::Display* display = connection_.Handle();
  if (FindWindowManager(connection_).present) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window_;
    message.xclient.message_type = connection_.Atom(AtomId::NetActiveWindow);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1;  // from an application
    message.xclient.data.l[1] = static_cast<long>(time);
    message.xclient.data.l[2] = static_cast<long>(current);
    XSendEvent(display, connection_.Root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
  } else {
    // Mapped again in case another client took it away, as a window manager would.
    XMapRaised(display, window_);
    // The map must come first: the server answers a focus request for a window that is not
    // viewable with an error.
    XSetInputFocus(display, window_, RevertToParent, CurrentTime);
  }
}

std::optional<Event> TopLevel::OnStructureEvent(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify: {
      const XConfigureEvent& configure = event.xconfigure;
      std::optional<Event> resized;
      if (configure.width != width_ || configure.height != height_) {
        width_ = configure.width;
        height_ = configure.height;
        resized.emplace();
        resized->type = EventType::Resized;
        resized->window = static_cast<WindowId>(window_);
        resized->width = width_;
        resized->height = height_;
        resized->time = MonotonicNow();
      }
      if (centring_ && !centring_->settled) CorrectCentring();
      return resized;
    }
    case UnmapNotify:
      mapped_ = false;
      AskToBeShownAgain();
      return std::nullopt;
    case MapNotify:
      mapped_ = true;
      if (!statesRequested_) {
        RequestShowState(connection_, window_, hints_, transientFor_);
        statesRequested_ = true;
      }
      if (centring_) {
        centring_->mapped = true;
        CorrectCentring();
      }
      return std::nullopt;
    case PropertyNotify:
      if (event.xproperty.atom == connection_.Atom(AtomId::WmState)) {
        OnWmStateChanged(event.xproperty.time);
      }
      if (centring_ && event.xproperty.atom == connection_.Atom(AtomId::NetFrameExtents)) {
        const std::optional<FrameExtents> set = ReadFrameExtents(connection_, window_);
        if (set && decorations_) frames_.Remember(*decorations_, *set);
        const FrameExtents extents = set.value_or(FrameExtents{});
        if (extents != centring_->extents) {
          centring_->extents = extents;
          centring_->frame = frame_ = CenteredFrame(centring_->area, width_, height_, extents);
          centring_->settled = false;
        }
        CorrectCentring();
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void TopLevel::OnWmStateChanged(unsigned long time) {
  if (!shown_ || !ForbidsMinimise(hints_)) return;
  if (!IsIconic(connection_, window_)) {
    iconicSince_.reset();
    restoreAsked_ = false;
    return;
  }
  if (!iconicSince_) iconicSince_ = time;
  AskToBeShownAgain();
}

void TopLevel::AskToBeShownAgain() {
  // Window managers mark the window iconic and unmap it in either order; a map request
  // before the unmap would find the window mapped and do nothing.
  if (!shown_ || mapped_ || !iconicSince_ || restoreAsked_) return;
  restoreAsked_ = true;
  const Time now = MonotonicNow();
  if (lastRestore_ && now - *lastRestore_ < kInsistence) return;
  lastRestore_ = now;
  // Mapping an iconic window asks for its normal state (ICCCM 4.1.4). One that takes the
  // focus asks for it too, as when it was shown: a window manager may restore the window
  // without it, having given it to no window (metacity, fluxbox). The iconify's time comes
  // after the input that focus stealing rules weigh a request against.
  XMapWindow(connection_.Handle(), window_);
  if (hints_.takesFocus) RequestActivation(*iconicSince_, 0);
}

// Needs centring_ to be set and may clear it, so callers must not use it afterwards. Each check
// asks the server where the client area is; a mismatch leads to a move, whose ConfigureNotify
// brings the next check.
void TopLevel::CorrectCentring() {
  if (MonotonicNow() > centring_->until) {
    centring_.reset();
    return;
  }
  if (!centring_->mapped) return;
  // The move names the frame's corner while the measured origin is the client area's: a frame at
  // (300, 200) with 4 on the left and 24 on top puts the client at (304, 224).
  const Point wanted{centring_->frame.x + centring_->extents.left,
                     centring_->frame.y + centring_->extents.top};
  if (ClientOrigin(connection_, window_) == wanted) {
    centring_->settled = true;
  } else if (centring_->corrections < kMaxCorrections) {
    ++centring_->corrections;
    XMoveWindow(connection_.Handle(), window_, centring_->frame.x, centring_->frame.y);
  }
}

}  // namespace platform::x11
