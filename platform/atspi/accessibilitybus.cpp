#include "platform/atspi/accessibilitybus.h"

#include <string_view>

namespace platform::atspi {
namespace {

constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
// Messages handled per wake-up before the loop gets its turn again.
constexpr int kBatch = 64;
// The registry coming back under a new owner, as after a restart.
constexpr const char* kRegistryOwner =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y.atspi.Registry'";

}  // namespace

std::unique_ptr<AccessibilityBus> AccessibilityBus::Connect(const SdBus& sd,
                                                            const std::string& address,
                                                            const AccessibleTree& tree,
                                                            WindowPlaces& places) {
  sd_bus* bus = nullptr;
  if (sd.sd_bus_new(&bus) < 0) return nullptr;
  // Connected without waiting: the Hello and the handshake complete from Process.
  if (sd.sd_bus_set_address(bus, address.c_str()) < 0 || sd.sd_bus_set_bus_client(bus, 1) < 0 ||
      sd.sd_bus_start(bus) < 0) {
    sd.sd_bus_close_unref(bus);
    return nullptr;
  }
  std::unique_ptr<AccessibilityBus> connection(new AccessibilityBus(sd, bus, tree, places));
  if (!connection->Export()) return nullptr;
  return connection;
}

AccessibilityBus::AccessibilityBus(const SdBus& sd, sd_bus* bus, const AccessibleTree& tree,
                                   WindowPlaces& places)
    : sd_(sd), bus_(bus), objects_(sd, tree, places), cache_(CacheInterface(sd)) {}

AccessibilityBus::~AccessibilityBus() {
  if (embedCall_ != nullptr) sd_.sd_bus_slot_unref(embedCall_);
  if (registryWatch_ != nullptr) sd_.sd_bus_slot_unref(registryWatch_);
  for (sd_bus_slot* slot : slots_)
    sd_.sd_bus_slot_unref(slot);
  // Closed without flushing, which could wait on a bus that stopped reading.
  sd_.sd_bus_close_unref(bus_);
}

bool AccessibilityBus::Export() {
  interfaces_.push_back(AccessibleInterface(sd_));
  interfaces_.push_back(ApplicationInterface(sd_));
  interfaces_.push_back(ComponentInterface(sd_));
  interfaces_.push_back(ActionInterface(sd_));
  interfaces_.push_back(TextInterface(sd_));
  // Reserved first: sd-bus keeps a pointer to each.
  memberships_.reserve(interfaces_.size());
  for (const Interface& i : interfaces_) {
    Membership& membership = memberships_.emplace_back(Membership{&objects_, i.has});
    sd_bus_slot* slot = nullptr;
    if (sd_.sd_bus_add_fallback_vtable(bus_, &slot, kObjectPrefix, i.name, i.vtable.data(),
                                       &AccessibilityBus::FindObject, &membership) < 0) {
      return false;
    }
    slots_.push_back(slot);
  }
  sd_bus_slot* slot = nullptr;
  if (sd_.sd_bus_add_object_vtable(bus_, &slot, kCachePath, cache_.name, cache_.vtable.data(),
                                   &objects_) < 0) {
    return false;
  }
  slots_.push_back(slot);
  return sd_.sd_bus_add_match_async(bus_, &registryWatch_, kRegistryOwner,
                                    &AccessibilityBus::OnRegistryOwner, nullptr, this) >= 0;
}

int AccessibilityBus::FindObject(sd_bus*, const char* path, const char*, void* userdata,
                                 void** found, sd_bus_error*) {
  const auto& membership = *static_cast<const Membership*>(userdata);
  Objects& objects = *membership.objects;
  if (!objects.Find(path) || !membership.has(objects.CurrentId(), objects.Current())) return 0;
  *found = &objects;
  return 1;
}

int AccessibilityBus::Fd() const {
  return sd_.sd_bus_get_fd(bus_);
}

short AccessibilityBus::Events() const {
  const int events = sd_.sd_bus_get_events(bus_);
  return static_cast<short>(events < 0 ? 0 : events);
}

std::optional<Time> AccessibilityBus::Deadline() const {
  std::uint64_t usec = 0;
  if (sd_.sd_bus_get_timeout(bus_, &usec) < 0 || usec == UINT64_MAX) return std::nullopt;
  return std::chrono::microseconds(usec);
}

bool AccessibilityBus::Process() {
  for (int i = 0; i < kBatch; ++i) {
    const int r = sd_.sd_bus_process(bus_, nullptr);
    if (r < 0) return false;
    if (!embedSent_ && sd_.sd_bus_is_ready(bus_) > 0) Embed();
    if (r == 0) break;
  }
  return true;
}

// Once the bus has given us our name: the registry adds the application to its desktop.
void AccessibilityBus::Embed() {
  embedSent_ = true;
  const char* unique = nullptr;
  if (sd_.sd_bus_get_unique_name(bus_, &unique) < 0 || unique == nullptr) return;
  objects_.SetUniqueName(unique);
  Message call(sd_);
  if (sd_.sd_bus_message_new_method_call(bus_, call.out(), kRegistryName, kRootPath,
                                         "org.a11y.atspi.Socket", "Embed") < 0 ||
      sd_.sd_bus_message_append(call.get(), "(so)", unique, kRootPath) < 0) {
    return;
  }
  sd_.sd_bus_call_async(bus_, &embedCall_, call.get(), &AccessibilityBus::OnEmbedded, this, 0);
}

int AccessibilityBus::OnEmbedded(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto& bus = *static_cast<AccessibilityBus*>(self);
  const SdBus& sd = bus.sd_;
  bus.embedCall_ = sd.sd_bus_slot_unref(bus.embedCall_);
  // A registry that refused or never answered leaves the program unannounced.
  if (sd.sd_bus_message_is_method_error(reply, nullptr) > 0) return 0;
  const char* name = nullptr;
  const char* path = nullptr;
  if (sd.sd_bus_message_read(reply, "(so)", &name, &path) < 0) return 0;
  bus.objects_.SetDesktop(name, path);
  if (bus.registered_) return 0;
  bus.registered_ = true;
  // Windows shown while the registration was under way.
  bus.Send(bus.announcer_.Replay(bus.objects_.Tree()));
  return 0;
}

// A registry that restarted holds an empty desktop: the application embeds itself again.
// Screen readers heard every change meanwhile (events go to them, not through the
// registry), so nothing is replayed.
int AccessibilityBus::OnRegistryOwner(sd_bus_message* signal, void* self, sd_bus_error*) {
  auto& bus = *static_cast<AccessibilityBus*>(self);
  const char* name = nullptr;
  const char* before = nullptr;
  const char* after = nullptr;
  if (bus.sd_.sd_bus_message_read(signal, "sss", &name, &before, &after) < 0) return 0;
  // The first registry, started by the first Embed, is answering that one.
  if (after == nullptr || *after == '\0' || !bus.embedSent_ || bus.embedCall_ != nullptr) return 0;
  bus.Embed();
  return 0;
}

void AccessibilityBus::Announce(const AccessibleEvent& event) {
  if (registered_) Send(announcer_.Translate(event, objects_.Tree()));
}

void AccessibilityBus::Send(const std::vector<Signal>& signals) {
  for (const Signal& signal : signals)
    Send(signal);
}

int AccessibilityBus::Send(const Signal& signal) {
  const std::string interface = std::string("org.a11y.atspi.Event.") + signal.interface;
  Message message(sd_);
  int r = sd_.sd_bus_message_new_signal(bus_, message.out(), objects_.PathOf(signal.source).c_str(),
                                        interface.c_str(), signal.member);
  if (r >= 0) {
    r = sd_.sd_bus_message_append(message.get(), "sii", signal.detail.c_str(), signal.detail1,
                                  signal.detail2);
  }
  if (r >= 0) {
    switch (signal.data) {
      case Signal::Data::Number:
        r = sd_.sd_bus_message_append(message.get(), "v", "i", std::int32_t{0});
        break;
      case Signal::Data::Text:
        r = sd_.sd_bus_message_append(message.get(), "v", "s", signal.text.c_str());
        break;
      case Signal::Data::Object:
        r = sd_.sd_bus_message_open_container(message.get(), 'v', "(so)");
        if (r >= 0) r = objects_.AppendReference(message.get(), signal.object);
        if (r >= 0) r = sd_.sd_bus_message_close_container(message.get());
        break;
    }
  }
  if (r >= 0) r = sd_.sd_bus_message_open_container(message.get(), 'a', "{sv}");
  if (r >= 0) r = sd_.sd_bus_message_close_container(message.get());
  // Queued when the socket is full; dropped, never waited for, past sd-bus's queue.
  if (r >= 0) r = sd_.sd_bus_send(bus_, message.get(), nullptr);
  return r;
}

}  // namespace platform::atspi
