/*
 * Looks up libsystemd's functions by name into one static table that callers share.
 */
#include "platform/atspi/sdbus.h"

#include "platform/runtimelibrary.h"

namespace platform::atspi {
namespace {

SdBus* Load() {
  platform::RuntimeLibrary library("libsystemd.so.0");
  static SdBus table;
#define TIMEDMSG_SDBUS_LOOKUP(name) library.Find(table.name, #name);
  TIMEDMSG_SDBUS_FUNCTIONS(TIMEDMSG_SDBUS_LOOKUP)
#undef TIMEDMSG_SDBUS_LOOKUP
  library.Find(table.vtableFormat, "sd_bus_object_vtable_format");
  return library.Keep() ? &table : nullptr;
}

}  // namespace

const SdBus* LoadSdBus() {
  // Load() runs once, and its nullptr is kept as well: a failed load is not tried again.
  static const SdBus* const table = Load();
  return table;
}

}  // namespace platform::atspi
