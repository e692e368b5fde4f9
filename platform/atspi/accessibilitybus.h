#pragma once
// One connection to the accessibility bus: the tree's objects served there, the
// application embedded in the registry's desktop (again when a new registry takes its
// name), and the changes sent as AT-SPI events once it is. Every call it makes is
// asynchronous; the program's loop waits on its descriptor and lets it process what
// arrived.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/atspi/announcer.h"
#include "platform/atspi/objects.h"

namespace platform::atspi {

class AccessibilityBus {
 public:
  // Connects to the bus at `address`; nullptr when it cannot (no such bus: a stale
  // address). Registration goes on from Process.
  static std::unique_ptr<AccessibilityBus> Connect(const SdBus& sd, const std::string& address,
                                                   const AccessibleTree& tree,
                                                   WindowPlaces& places);
  ~AccessibilityBus();
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

  // What the loop waits for: the descriptor, its poll events, and when sd-bus wants to
  // run again without any (a call's time-out), on the monotonic clock.
  int Fd() const;
  short Events() const;
  std::optional<Time> Deadline() const;
  // Handles what has arrived, a bounded number of messages at a time so that a flood of
  // calls cannot hold up the program. False once the connection is gone.
  bool Process();

  // Embedded in the registry's desktop: screen readers know of the application.
  bool Registered() const { return registered_; }
  void Announce(const AccessibleEvent& event);
  // What screen readers asked objects to do, for the loop to carry out.
  std::vector<Event>& Actions() { return objects_.Actions(); }

 private:
  AccessibilityBus(const SdBus& sd, sd_bus* bus, const AccessibleTree& tree, WindowPlaces& places);
  bool Export();
  void Embed();
  static int OnEmbedded(sd_bus_message* reply, void* self, sd_bus_error* error);
  static int OnRegistryOwner(sd_bus_message* signal, void* self, sd_bus_error* error);
  static int FindObject(sd_bus* bus, const char* path, const char* interface, void* userdata,
                        void** found, sd_bus_error* error);
  void Send(const std::vector<Signal>& signals);
  int Send(const Signal& signal);

  // What sd-bus's find callback gets for one interface: which objects have it.
  struct Membership {
    Objects* objects;
    bool (*has)(AccessibleId, const AccessibleNode&);
  };

  const SdBus& sd_;
  sd_bus* bus_;
  Objects objects_;
  Announcer announcer_;
  std::vector<Interface> interfaces_;  // their vtables live as long as the connection
  std::vector<Membership> memberships_;
  Interface cache_;
  std::vector<sd_bus_slot*> slots_;
  sd_bus_slot* embedCall_ = nullptr;
  sd_bus_slot* registryWatch_ = nullptr;
  bool embedSent_ = false;
  bool registered_ = false;
};

}  // namespace platform::atspi
