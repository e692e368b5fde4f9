/*
 * Turns bus paths into accessible ids and back, and answers the interface handlers from the
 * published tree. Find() describes a path's object into current_, which the handlers then read
 * through Current(). The Append methods write references into a message, and Extents() works out
 * rectangles from the tree and the window places. The free functions at the end put roles, states
 * and vtables into AT-SPI's and sd-bus's terms.
 */
#include "platform/atspi/objects.h"

#include <charconv>
#include <cstring>

namespace platform::atspi {
namespace {

constexpr std::string_view kPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kNullPath = "/org/a11y/atspi/null";

// Inverse of PathOf(), with one accepted spelling for each object. After the prefix, "12" gives
// 12, while "012", "12a", an empty rest or a number too large for AccessibleId gives nullopt. The
// root's id in digits is refused too, since the root has a path of its own.
std::optional<AccessibleId> IdOf(const char* path) {
  if (std::strcmp(path, kRootPath) == 0) return kAccessibleRoot;
  const std::string_view p(path);
  if (!p.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = p.substr(kPrefix.size());
  AccessibleId id = kNoAccessible;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // Exactly the digits a path of ours has: no sign, no leading zero.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.starts_with('0') ||
      id == kAccessibleRoot) {
    return std::nullopt;
  }
  return id;
}

}  // namespace

void Objects::SetDesktop(std::string name, std::string path) {
  desktopName_ = std::move(name);
  desktopPath_ = std::move(path);
}

bool Objects::Find(const char* path) {
  const std::optional<AccessibleId> id = IdOf(path);
  // currentId_ changes only after Describe() succeeded, so handlers may rely on Current() and
  // CurrentId() only after true.
  if (!id || !tree_.Describe(*id, current_)) return false;
  currentId_ = *id;
  return true;
}

std::string Objects::PathOf(AccessibleId id) const {
  if (id == kAccessibleRoot) return kRootPath;
  return std::string(kPrefix) + std::to_string(id);
}

int Objects::AppendReference(sd_bus_message* message, AccessibleId id) const {
  // D-Bus does not allow an empty object path, so the null reference pairs an empty name with a
  // path of its own.
  if (id == kNoAccessible) return sd_.sd_bus_message_append(message, "(so)", "", kNullPath);
  return sd_.sd_bus_message_append(message, "(so)", uniqueName_.c_str(), PathOf(id).c_str());
}

int Objects::AppendParent(sd_bus_message* message, const AccessibleNode& node) const {
  if (node.parent == kNoAccessible && node.role == AccessibleRole::Application)
    return sd_.sd_bus_message_append(message, "(so)", desktopName_.c_str(), desktopPath_.c_str());
  return AppendReference(message, node.parent);
}

Rect Objects::OnScreen(const AccessibleNode& node) {
  if (node.parent == kAccessibleRoot) {
    // A child of the root takes its window's whole frame; when none is known it is placed like the
    // others, from the client origin.
    if (const std::optional<Rect> frame = places_.Frame(node.window)) return *frame;
  }
  const std::optional<Point> origin = places_.ClientOrigin(node.window);
  if (!origin) return {};
  // Bounds count from the client origin: with that at 100,200, bounds at 10,20 land at 110,220.
  return {origin->x + node.bounds.x, origin->y + node.bounds.y, node.bounds.width,
          node.bounds.height};
}

Rect Objects::Extents(const AccessibleNode& node, unsigned coordinates) {
  if (node.role == AccessibleRole::Application) return {};
  Rect r = OnScreen(node);
  std::optional<Point> origin;
  if (coordinates == 1) {
    if (const std::optional<Rect> frame = places_.Frame(node.window))
      origin = Point{frame->x, frame->y};
  } else if (coordinates == 2) {
    // A local node, not Find(): `node` may be current_ itself, which must not change while it is
    // measured.
    AccessibleNode parent;
    if (node.parent != kAccessibleRoot && tree_.Describe(node.parent, parent)) {
      const Rect p = OnScreen(parent);
      origin = Point{p.x, p.y};
    }
  }
  // With no origin (screen coordinates, no known frame, a parent that is the root or gone) the
  // result stays relative to the screen. Otherwise 110,220 against a frame at 96,170 gives 14,50.
  if (origin) {
    r.x -= origin->x;
    r.y -= origin->y;
  }
  return r;
}

void Objects::QueueAction(AccessibleId object, int action, WindowId window) {
  Event event;
  event.type = EventType::AccessibleAction;
  event.window = window;
  event.target = object;
  event.action = action;
  actions_.push_back(std::move(event));
}

unsigned RoleNumber(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Unknown:
      return 67;
    case AccessibleRole::Application:
      return 75;
    case AccessibleRole::Frame:
      return 23;
    case AccessibleRole::Dialog:
      return 16;
    case AccessibleRole::Alert:
      return 2;
    case AccessibleRole::Notification:
      return 101;
    case AccessibleRole::Label:
      return 29;
    case AccessibleRole::PushButton:
      return 43;
    case AccessibleRole::Panel:
      return 39;
  }
  return 67;
}

const char* RoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Unknown:
      return "unknown";
    case AccessibleRole::Application:
      return "application";
    case AccessibleRole::Frame:
      return "frame";
    case AccessibleRole::Dialog:
      return "dialog";
    case AccessibleRole::Alert:
      return "alert";
    case AccessibleRole::Notification:
      return "notification";
    case AccessibleRole::Label:
      return "label";
    case AccessibleRole::PushButton:
      return "push button";
    case AccessibleRole::Panel:
      return "panel";
  }
  return "unknown";
}

void StateWords(const AccessibleStates& states, unsigned words[2]) {
  struct Bit {
    AccessibleState state;
    unsigned number;
  };
  static constexpr Bit kBits[] = {
      {AccessibleState::Active, 1},     {AccessibleState::Enabled, 8},
      {AccessibleState::Focusable, 11}, {AccessibleState::Focused, 12},
      {AccessibleState::Modal, 16},     {AccessibleState::Sensitive, 24},
      {AccessibleState::Showing, 25},   {AccessibleState::Visible, 30},
  };
  // State n goes to bit n % 32 of word n / 32. Enabled and Sensitive set bits 8 and 24, so
  // words[0] is 0x1000100; the table's numbers are all below 32, which leaves words[1] at 0.
  words[0] = words[1] = 0;
  for (const Bit& bit : kBits)
    if (states.Has(bit.state)) words[bit.number / 32] |= 1u << (bit.number % 32);
}

sd_bus_vtable VtableStart(const SdBus& sd) {
  sd_bus_vtable start{};
  start.type = _SD_BUS_VTABLE_START;
  start.x.start.element_size = sizeof(sd_bus_vtable);
  start.x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  // Taken from the loaded library, because sd-bus's own start macro names the symbol directly and
  // would need linking against libsystemd.
  start.x.start.vtable_format_reference = sd.vtableFormat;
  return start;
}

}  // namespace platform::atspi
