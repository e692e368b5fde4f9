// The offscreen display's scripted input: presses, releases and moves of the mouse, keys,
// close requests, a screen reader's actions and resizes, queued in order for shown windows
// only, with the modifiers they hold.
#include <string>
#include <utility>

#include "platform/headless/headlessdisplay.h"

namespace platform {

namespace {

// Gives 0 for a value outside the three cases. With 0, MouseDown's already-down test cannot fire,
// while MouseUp refuses the release as "not down".
std::uint8_t ButtonBit(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return kLeftButton;
    case MouseButton::Right:
      return kRightButton;
    case MouseButton::Middle:
      return kMiddleButton;
  }
  return 0;
}

// Keys other than these three give 0, so KeyDown and KeyUp leave modifiers_ as it was for them.
std::uint8_t KeyModifierBit(std::uint16_t key) {
  switch (key) {
    case kKeyShift:
      return kShift;
    case kKeyControl:
      return kCtrl;
    case kKeyMenu:
      return kAlt;
    default:
      return 0;
  }
}

const char* ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return "left";
    case MouseButton::Right:
      return "right";
    case MouseButton::Middle:
      return "middle";
  }
  return "unknown";
}

}  // namespace

// Button state belongs to the display, not the window: a button pressed over one window may be
// released over another, but a second press before the release throws and queues nothing.
void HeadlessDisplay::MouseDown(WindowId window, Point point, MouseButton button) {
  FindShown(window, "a mouse press");
  if (modifiers_ & ButtonBit(button))
    throw DisplayError(std::string("Cannot press the ") + ButtonName(button) +
                       " mouse button: it is already down");
  QueueMouse(EventType::MouseDown, window, point, button);
  // Set after queueing, so modifiers_ does not yet hold this button while its own press is queued;
  // MouseUp likewise clears the bit last.
  modifiers_ |= ButtonBit(button);
}

void HeadlessDisplay::MouseUp(WindowId window, Point point, MouseButton button) {
  FindShown(window, "a mouse release");
  if (!(modifiers_ & ButtonBit(button)))
    throw DisplayError(std::string("Cannot release the ") + ButtonName(button) +
                       " mouse button: it is not down");
  QueueMouse(EventType::MouseUp, window, point, button);
  // The complement is computed as int, hence the cast: a bit of 4 gives 0xFB, which clears that
  // bit and keeps the other seven.
  modifiers_ &= static_cast<std::uint8_t>(~ButtonBit(button));
}

void HeadlessDisplay::MouseMove(WindowId window, Point point) {
  FindShown(window, "a mouse move");
  // Left only fills the parameter; a move changes no button state.
  QueueMouse(EventType::MouseMove, window, point, MouseButton::Left);
}

void HeadlessDisplay::Click(WindowId window, Point point, MouseButton button) {
  MouseDown(window, point, button);
  MouseUp(window, point, button);
}

// Unlike MouseDown, accepts a key that is already down, so calling it repeatedly imitates a held
// key; setting the modifier bit again changes nothing.
void HeadlessDisplay::KeyDown(WindowId window, std::uint16_t key, std::string text) {
  FindShown(window, "a key press");
  Event event;
  event.type = EventType::KeyDown;
  event.window = window;
  event.key = key;
  event.text = std::move(text);
  Queue(std::move(event));
  modifiers_ |= KeyModifierBit(key);
}

void HeadlessDisplay::KeyUp(WindowId window, std::uint16_t key) {
  FindShown(window, "a key release");
  Event event;
  event.type = EventType::KeyUp;
  event.window = window;
  event.key = key;
  Queue(std::move(event));
  modifiers_ &= static_cast<std::uint8_t>(~KeyModifierBit(key));
}

void HeadlessDisplay::PressKey(WindowId window, std::uint16_t key, std::string text) {
  KeyDown(window, key, std::move(text));
  KeyUp(window, key);
}

void HeadlessDisplay::RequestClose(WindowId window) {
  FindShown(window, "a close request");
  Event event;
  event.type = EventType::CloseRequest;
  event.window = window;
  Queue(std::move(event));
}

// Refuses by returning false where the other inputs throw. Only action 0 of a clickable node is
// queued, for the window the node names.
bool HeadlessDisplay::DoAccessibleAction(AccessibleId object, int action) {
  const std::optional<AccessibleNode> node = accessible_.Describe(object);
  if (!node || !node->clickable || action != 0) return false;
  Event event;
  event.type = EventType::AccessibleAction;
  event.window = node->window;
  event.target = object;
  event.action = action;
  Queue(std::move(event));
  return true;
}

void HeadlessDisplay::Resize(WindowId window, int width, int height) {
  Window& w = FindShown(window, "a resize");
  if (w.hints.fixedSize)
    throw DisplayError("Cannot resize window " + Quoted(w.hints.title) + ": its size is fixed");
  // Both checks come before any change, so a refused resize leaves the bounds alone and queues
  // nothing; 0 x 50 is refused.
  if (width <= 0 || height <= 0)
    throw DisplayError("Cannot resize window " + Quoted(w.hints.title) + " to " +
                       std::to_string(width) + " x " + std::to_string(height) + " pixels");
  // The bounds change at once, before the program takes the event from the queue. An unchanged
  // size still queues one.
  w.bounds.width = width;
  w.bounds.height = height;
  Event event;
  event.type = EventType::Resized;
  event.window = window;
  event.width = width;
  event.height = height;
  Queue(std::move(event));
}

// Does not check the window; callers do that with FindShown first.
void HeadlessDisplay::QueueMouse(EventType type, WindowId window, Point point, MouseButton button) {
  Event event;
  event.type = type;
  event.window = window;
  event.point = point;
  event.button = button;
  Queue(std::move(event));
}

}  // namespace platform
