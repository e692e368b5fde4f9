#pragma once
// The objects one connection to the accessibility bus serves, all read from the published
// tree when a call comes: the application at AT-SPI's root path, every other object at
// /org/a11y/atspi/accessible/<id>. Each interface's table lives in a unit of its own.

#include <optional>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/atspi/sdbus.h"
#include "platform/atspi/windowplaces.h"
#include "platform/display.h"

namespace platform::atspi {

inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kRegistryName = "org.a11y.atspi.Registry";

class Objects {
 public:
  Objects(const SdBus& sd, const AccessibleTree& tree, WindowPlaces& places)
      : sd_(sd), tree_(tree), places_(places) {}

  const SdBus& Sd() const { return sd_; }
  const AccessibleTree& Tree() const { return tree_; }

  // Our unique name on the bus, and the desktop's reference once the registry embedded us.
  void SetUniqueName(std::string name) { uniqueName_ = std::move(name); }
  const std::string& UniqueName() const { return uniqueName_; }
  void SetDesktop(std::string name, std::string path);
  int ApplicationId() const { return applicationId_; }
  void SetApplicationId(int id) { applicationId_ = id; }

  // The object a path names, described into Current(); false when it is not one of ours
  // or is gone.
  bool Find(const char* path);
  AccessibleId CurrentId() const { return currentId_; }
  const AccessibleNode& Current() const { return current_; }
  // Describes another object (a child, the parent) into `node`.
  bool Describe(AccessibleId id, AccessibleNode& node) const { return tree_.Describe(id, node); }

  std::string PathOf(AccessibleId id) const;
  // Appends the (so) reference of an object, the null reference for kNoAccessible; the
  // root's parent is the desktop.
  int AppendReference(sd_bus_message* message, AccessibleId id) const;
  int AppendParent(sd_bus_message* message, const AccessibleNode& node) const;

  // The object's extents in AT-SPI's coordinates: 0 the screen, 1 its window, 2 its parent.
  Rect Extents(const AccessibleNode& node, unsigned coordinates);

  // What a screen reader asked objects to do, for the loop to carry out.
  void QueueAction(AccessibleId object, int action, WindowId window);
  std::vector<Event>& Actions() { return actions_; }

 private:
  Rect OnScreen(const AccessibleNode& node);

  const SdBus& sd_;
  const AccessibleTree& tree_;
  WindowPlaces& places_;
  std::string uniqueName_;
  std::string desktopName_ = kRegistryName;
  std::string desktopPath_ = kRootPath;
  int applicationId_ = 0;
  AccessibleId currentId_ = kNoAccessible;
  AccessibleNode current_;
  std::vector<Event> actions_;
};

// AT-SPI's numbers for a role and its name, and the state words of GetState.
unsigned RoleNumber(AccessibleRole role);
const char* RoleName(AccessibleRole role);
void StateWords(const AccessibleStates& states, unsigned words[2]);

// The interfaces, each a vtable and which objects have it.
struct Interface {
  const char* name;
  std::vector<sd_bus_vtable> vtable;
  bool (*has)(AccessibleId id, const AccessibleNode& node);
};
Interface AccessibleInterface(const SdBus& sd);
Interface ApplicationInterface(const SdBus& sd);
Interface ComponentInterface(const SdBus& sd);
Interface ActionInterface(const SdBus& sd);
Interface TextInterface(const SdBus& sd);
// The bulk query at kCachePath, answered with no objects: clients then ask each object.
inline constexpr const char* kCachePath = "/org/a11y/atspi/cache";
Interface CacheInterface(const SdBus& sd);

// The first entry of every vtable: sd-bus checks it against the library's own format.
sd_bus_vtable VtableStart(const SdBus& sd);

}  // namespace platform::atspi

namespace platform::atspi {

// Which objects have which interface beside Accessible.
inline bool IsApplication(AccessibleId id, const AccessibleNode&) {
  return id == kAccessibleRoot;
}
inline bool HasComponent(AccessibleId id, const AccessibleNode&) {
  return id != kAccessibleRoot;
}
inline bool HasAction(AccessibleId, const AccessibleNode& node) {
  return node.clickable;
}
inline bool HasText(AccessibleId, const AccessibleNode& node) {
  return node.hasText;
}

inline Objects& Self(void* userdata) {
  return *static_cast<Objects*>(userdata);
}

// Answers a call with what `fill` appends.
template <typename Fill>
int Reply(const SdBus& sd, sd_bus_message* call, Fill&& fill) {
  Message reply(sd);
  int r = sd.sd_bus_message_new_method_return(call, reply.out());
  if (r >= 0) r = fill(reply.get());
  if (r >= 0) r = sd.sd_bus_send(nullptr, reply.get(), nullptr);
  return r;
}

}  // namespace platform::atspi
