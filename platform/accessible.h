#pragma once
// The accessible tree a program publishes for screen readers: what each object is (role,
// name, text, states, place on its window), its children, and the changes a screen reader
// must hear of. The program implements AccessibleTree and tells the display of changes;
// the display reads the tree when asked (over AT-SPI2 on X11, in the process offscreen).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Names one object for as long as the program runs: never given to another object, as
// screen readers remember objects by it.
using AccessibleId = std::uint64_t;
constexpr AccessibleId kNoAccessible = 0;
// The application, parent of the windows shown.
constexpr AccessibleId kAccessibleRoot = 1;

enum class AccessibleRole : std::uint8_t {
  Unknown,
  Application,
  Frame,         // a window of the program
  Dialog,        // a modal dialog
  Alert,         // a message that asks to be read at once
  Notification,  // a message that shows without taking the focus
  Label,
  PushButton,
  Panel,
};

enum class AccessibleState : std::uint8_t {
  Active,  // the window with the focus, or the object on it
  Enabled,
  Sensitive,
  Focusable,
  Focused,
  Modal,
  Showing,  // visible and on a window shown
  Visible,
};

class AccessibleStates {
 public:
  constexpr AccessibleStates() = default;
  constexpr bool Has(AccessibleState state) const { return (bits_ & Bit(state)) != 0; }
  constexpr AccessibleStates& Set(AccessibleState state, bool on = true) {
    bits_ = on ? bits_ | Bit(state) : bits_ & ~Bit(state);
    return *this;
  }
  constexpr bool operator==(const AccessibleStates&) const = default;

 private:
  static constexpr std::uint32_t Bit(AccessibleState state) {
    return std::uint32_t{1} << static_cast<unsigned>(state);
  }
  std::uint32_t bits_ = 0;
};

// One object as a screen reader reads it.
struct AccessibleNode {
  AccessibleRole role = AccessibleRole::Unknown;
  std::string name;  // UTF-8
  // Read as the object's text (a label's caption), when hasText; offsets into it count
  // characters.
  std::string text;
  bool hasText = false;
  AccessibleStates states;
  bool clickable = false;  // offers the action "click"
  // The top-level window it lies on (a window object's own), and its place there: in the
  // client area, in the display's pixels. A window object's bounds are its client area.
  WindowId window = kNoWindow;
  Rect bounds;
  AccessibleId parent = kNoAccessible;
  std::vector<AccessibleId> children;  // in reading order
};

// What the program publishes. The root is the application; its children the windows shown.
class AccessibleTree {
 public:
  virtual ~AccessibleTree() = default;
  // Fills `node` and returns true, or returns false when the object is gone (or never
  // was). Called while the display waits, never from inside the program's own calls.
  virtual bool Describe(AccessibleId id, AccessibleNode& node) const = 0;
  // The class library the program is built on and its version, for screen readers that
  // treat toolkits differently.
  virtual std::string ToolkitName() const { return {}; }
  virtual std::string ToolkitVersion() const { return {}; }
};

enum class AccessibleChange : std::uint8_t {
  Shown,        // a window object was shown: the root's child now
  Hidden,       // a window object was hidden or destroyed
  Activated,    // a window object became the active window
  Deactivated,  // ... stopped being it
  Focused,      // the object got the keyboard focus on the active window
  NameChanged,
  TextChanged,  // `previous` holds the text before
  ChildAdded,   // `child` now among the object's children
  ChildRemoved,
  StateChanged,  // `state` became `value` (one that the changes above do not cover)
};

struct AccessibleEvent {
  AccessibleChange change = AccessibleChange::NameChanged;
  AccessibleId object = kNoAccessible;
  AccessibleId child = kNoAccessible;
  AccessibleState state = AccessibleState::Enabled;
  bool value = false;
  std::string previous;
};

}  // namespace platform
