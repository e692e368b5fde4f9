#include "graphics/text/harfbuzz.h"

#include <dlfcn.h>

namespace ui {

namespace {

const HarfBuzz* Load() {
  void* library = dlopen("libharfbuzz.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static HarfBuzz table;
  bool complete = true;
#define TIMEDMSG_HARFBUZZ_LOOKUP(name)                                     \
  table.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && table.name != nullptr;
  TIMEDMSG_HARFBUZZ_FUNCTIONS(TIMEDMSG_HARFBUZZ_LOOKUP)
#undef TIMEDMSG_HARFBUZZ_LOOKUP
  if (!complete) {
    dlclose(library);
    return nullptr;
  }
  return &table;
}

}  // namespace

const HarfBuzz* LoadHarfBuzz() {
  static const HarfBuzz* const table = Load();
  return table;
}

}  // namespace ui
