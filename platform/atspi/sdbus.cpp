#include "platform/atspi/sdbus.h"

#include <dlfcn.h>

namespace platform::atspi {
namespace {

SdBus* Load() {
  void* library = dlopen("libsystemd.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SdBus table;
  bool complete = true;
#define TIMEDMSG_SDBUS_LOOKUP(name)                                        \
  table.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && table.name != nullptr;
  TIMEDMSG_SDBUS_FUNCTIONS(TIMEDMSG_SDBUS_LOOKUP)
#undef TIMEDMSG_SDBUS_LOOKUP
  table.vtableFormat = static_cast<const unsigned*>(dlsym(library, "sd_bus_object_vtable_format"));
  if (!complete || table.vtableFormat == nullptr) {
    dlclose(library);
    return nullptr;
  }
  return &table;
}

}  // namespace

const SdBus* LoadSdBus() {
  static const SdBus* const table = Load();
  return table;
}

}  // namespace platform::atspi
