#pragma once
// Where the accessibility bus is, cheapest question first, so that a program nobody
// listens to finds out in microseconds: NO_AT_BRIDGE turns it off, AT_SPI_BUS_ADDRESS names
// it, the X root window's AT_SPI_BUS property (which at-spi-bus-launcher sets on an X
// session) gives it; on a Wayland session the launcher is asked on the session bus.

#include <functional>
#include <optional>
#include <string>

namespace platform::atspi {

struct BusSearch {
  enum class Way : unsigned char {
    None,        // no bus, or screen readers are turned off
    Connect,     // connect to `address` at once
    AskSession,  // ask the launcher on the session bus; `address`, when known, is its bus
  };
  Way way = Way::None;
  std::string address;
  bool operator==(const BusSearch&) const = default;
};

// `variable` reads the environment; `rootProperty` reads AT_SPI_BUS on the X root window
// (asked only when the environment does not decide); `sessionBus` says whether a session
// bus can be reached.
BusSearch FindBus(const std::function<const char*(const char*)>& variable,
                  const std::function<std::optional<std::string>()>& rootProperty,
                  const std::function<bool()>& sessionBus);

// The session bus can be reached: DBUS_SESSION_BUS_ADDRESS is set, or the user's bus
// socket exists in XDG_RUNTIME_DIR.
bool SessionBusExists(const std::function<const char*(const char*)>& variable);

}  // namespace platform::atspi
