#pragma once
// The accessible tree published to screen readers over AT-SPI2: finds the accessibility
// bus as the tree is published (NO_AT_BRIDGE, AT_SPI_BUS_ADDRESS, the X root window, the
// launcher on the session bus), loads sd-bus only once there is one, connects while screen
// readers are wanted, and serves the tree from the display's own wait. Nothing it does
// waits on another process.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/atspi/windowplaces.h"
#include "platform/display.h"

struct pollfd;

namespace platform::atspi {

class AccessibilityBus;
class SessionWatch;

class Bridge {
 public:
  using RootProperty = std::function<std::optional<std::string>()>;

  // `rootProperty` reads AT_SPI_BUS on the X root window; `places` says where windows are.
  Bridge(const AccessibleTree& tree, WindowPlaces& places, RootProperty rootProperty);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Looks for the bus, once; later calls do nothing.
  void Start();

  // The descriptors to wait on (none without a bus), and when to come back without any
  // of them being ready.
  void AddWaits(std::vector<pollfd>& waits) const;
  std::optional<Time> Deadline() const;
  // Handles what arrived, without waiting. A bus that went away is dropped.
  void Process();

  // Registered with a screen reader's registry.
  bool Announcing() const;
  void Announce(const AccessibleEvent& event);
  // The oldest action a screen reader asked for, as an event for the program.
  std::optional<Event> NextAction();

 private:
  void Follow();

  const AccessibleTree& tree_;
  WindowPlaces& places_;
  RootProperty rootProperty_;
  bool started_ = false;
  std::unique_ptr<SessionWatch> session_;
  std::unique_ptr<AccessibilityBus> bus_;
  std::string busAddress_;  // of bus_
};

}  // namespace platform::atspi
