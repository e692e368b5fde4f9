#include "platform/atspi/busaddress.h"

#include <sys/stat.h>

#include <cstring>

namespace platform::atspi {
namespace {

bool Set(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

BusSearch FindBus(const std::function<const char*(const char*)>& variable,
                  const std::function<std::optional<std::string>()>& rootProperty,
                  const std::function<bool()>& sessionBus) {
  if (const char* off = variable("NO_AT_BRIDGE"); Set(off) && std::strcmp(off, "0") != 0) return {};
  if (const char* address = variable("AT_SPI_BUS_ADDRESS"); Set(address))
    return {BusSearch::Way::Connect, address};
  std::optional<std::string> root = rootProperty();
  if (root && root->empty()) root.reset();
  // The launcher publishes the property on an X session and not on a Wayland one; with a
  // session bus, it says there whether screen readers are wanted at all.
  if (!root && !Set(variable("WAYLAND_DISPLAY"))) return {};
  if (!sessionBus()) {
    if (root) return {BusSearch::Way::Connect, *root};
    return {};
  }
  return {BusSearch::Way::AskSession, root.value_or("")};
}

bool SessionBusExists(const std::function<const char*(const char*)>& variable) {
  if (Set(variable("DBUS_SESSION_BUS_ADDRESS"))) return true;
  const char* runtime = variable("XDG_RUNTIME_DIR");
  if (!Set(runtime)) return false;
  struct stat info {};
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace platform::atspi
