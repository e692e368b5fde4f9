#pragma once
// What the class library needs of a display: top-level windows with their title and
// hints, presenting a painted image, input events, the monotonic clock, the screen, and
// the accessible tree the program publishes for screen readers. Implemented on X11
// (platform/x11, the tree over AT-SPI2 through platform/atspi) and offscreen
// (platform/headless).

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/accessible.h"
#include "platform/geometry.h"

namespace platform {

// Monotonic time since an arbitrary start; virtual on the offscreen display.
using Time = std::chrono::nanoseconds;

// The range of Display::Scale.
constexpr double kSmallestScale = 1.0;
constexpr double kLargestScale = 4.0;

// How a top-level window asks to be treated. Position and size are those of the
// client area, in the display's pixels; the window manager adds its frame around it.
struct WindowHints {
  std::string title;  // UTF-8
  Point position;     // where the window's frame goes, screen coordinates
  int width = 0;      // client size in pixels
  int height = 0;
  bool dialog = false;            // a dialog window (fixed dialog frame)
  bool fixedSize = false;         // the user cannot resize it
  bool noCaptionButtons = false;  // no close, minimise or maximise
  bool stayOnTop = false;
  bool centered = false;          // centre the frame on the primary monitor, ignoring position
  WindowId modalFor = kNoWindow;  // shown modally for this window
  // Given the input focus when shown. A window shown without it (a notification) leaves
  // the keys the user types going to the window that has the focus.
  bool takesFocus = true;
  std::string className = "TimedMsg";  // identity for the window manager
};

// A painted image: 32-bit pixels 0xXXRRGGBB (cairo's RGB24), rows `stride` bytes apart.
struct ImageView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// The part of `area` inside a width x height image; empty (all zero) when none is.
inline Rect Within(const Rect& area, int width, int height) {
  const long long left = area.x > 0 ? area.x : 0;
  const long long top = area.y > 0 ? area.y : 0;
  long long right = static_cast<long long>(area.x) + area.width;
  long long bottom = static_cast<long long>(area.y) + area.height;
  if (right > width) right = width;
  if (bottom > height) bottom = height;
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

enum class EventType : std::uint8_t {
  MouseDown,
  MouseUp,
  MouseMove,
  KeyDown,
  KeyUp,
  CloseRequest,  // the user or window manager asks the window to close
  Resized,       // the client area got a new size (width, height)
  FocusIn,
  FocusOut,
  AccessibleAction,  // a screen reader asks an object to act (target, action)
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// Modifier and button state, one bit each, in the class library's shift-state order.
enum Modifier : std::uint8_t {
  kShift = 1 << 0,
  kAlt = 1 << 1,
  kCtrl = 1 << 2,
  kLeftButton = 1 << 3,
  kRightButton = 1 << 4,
  kMiddleButton = 1 << 5,
};

// Key codes are the classic desktop's virtual-key codes; letters and digits are
// their upper-case ASCII codes.
enum Key : std::uint16_t {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyShift = 16,
  kKeyControl = 17,
  kKeyMenu = 18,  // Alt
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
};

struct Event {
  EventType type = EventType::MouseMove;
  WindowId window = kNoWindow;
  Point point;                             // mouse events: client coordinates of the window
  MouseButton button = MouseButton::Left;  // MouseDown, MouseUp
  std::uint8_t modifiers = 0;              // Modifier bits, state before the event
  std::uint16_t key = 0;                   // KeyDown, KeyUp
  std::string text;                        // KeyDown: the UTF-8 text the key types, if any
  int width = 0;                           // Resized
  int height = 0;
  Time time{};                          // when it happened, on Now()'s clock
  AccessibleId target = kNoAccessible;  // AccessibleAction: the object
  int action = 0;                       // and which of its actions (0: "click")
};

// The display went away or could not be opened.
class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Display {
 public:
  virtual ~Display() = default;

  // A new hidden window.
  virtual WindowId CreateWindow(const WindowHints& hints) = 0;
  // New hints for an existing window (title, size); position and modality apply at
  // the next Show.
  virtual void SetHints(WindowId window, const WindowHints& hints) = 0;
  virtual void Show(WindowId window) = 0;
  virtual void Hide(WindowId window) = 0;
  virtual void Destroy(WindowId window) = 0;
  // Raises a shown window and gives it the input focus.
  virtual void Activate(WindowId window) = 0;

  // Puts the image on the window; the display keeps it for repainting exposed parts.
  // `changed` is the part that differs from the image presented before, all that a display
  // needs to send; an image of a new size goes whole.
  virtual void Present(WindowId window, const ImageView& image, const Rect& changed) = 0;
  void Present(WindowId window, const ImageView& image) {
    Present(window, image, {0, 0, image.width, image.height});
  }
  // Puts `part` on the window's image with its top-left corner at `at`, cut to the image;
  // the rest stays as last presented, so a repaint of a small area needs an image of that
  // area only. Returns false, changing nothing, when nothing was presented on the window
  // yet or the display takes only whole images (the default): then present the whole image.
  virtual bool PresentPart(WindowId /*window*/, const ImageView& /*part*/, Point /*at*/) {
    return false;
  }

  // The next input event, waiting for one until the deadline (forever without one).
  // Returns nullopt when the deadline passed first.
  virtual std::optional<Event> WaitEvent(std::optional<Time> deadline) = 0;

  virtual Time Now() const = 0;

  // The primary monitor's area in screen coordinates.
  virtual Rect PrimaryMonitor() const = 0;
  // The part of the primary monitor that windows may cover: without the panels and docks the
  // window manager keeps free (_NET_WORKAREA on X11), the whole monitor where it says none.
  virtual Rect WorkArea() const { return PrimaryMonitor(); }

  // How many of the display's pixels stand for one pixel of a 96 dpi screen (1 to 4, such
  // as 1.5). Every size, position and image the display takes or reports is in its own
  // pixels; what it shows is drawn that much larger.
  virtual double Scale() const { return 1.0; }

  // Whether `window` names a window of another program on this display (on X11 its
  // window id, as xdotool and xwininfo print it). A window of ours can be shown modally
  // for such a window through WindowHints::modalFor. A display that holds only the
  // program's own windows knows of none.
  virtual bool IsForeignWindow(WindowId /*window*/) { return false; }
  // The screen's root window, which is no program's window; kNoWindow where there is none.
  virtual WindowId ScreenRoot() const { return kNoWindow; }

  // Publishes the program's accessible tree to screen readers (nullptr: none), from the
  // next wait on. The tree must outlive its publication. A display without screen readers
  // ignores it (the default).
  virtual void Publish(AccessibleTree* /*tree*/) {}
  // Tells screen readers of a change in the tree, after the change.
  virtual void Announce(const AccessibleEvent& /*event*/) {}
  // Whether anyone may hear the changes: while false, a program need not announce them.
  // Windows shown before a screen reader listens are announced when it starts to.
  virtual bool Announcing() const { return false; }
};

}  // namespace platform
