/*
 * Fills a static table of function pointers from the shared library on the first call; later
 * callers get that same result, even when it is null.
 */
#include "graphics/text/harfbuzz.h"

#include "platform/runtimelibrary.h"

namespace ui {

namespace {

const HarfBuzz* Load() {
  platform::RuntimeLibrary library("libharfbuzz.so.0");
  static HarfBuzz table;
#define TIMEDMSG_HARFBUZZ_LOOKUP(name) library.Find(table.name, #name);
  TIMEDMSG_HARFBUZZ_FUNCTIONS(TIMEDMSG_HARFBUZZ_LOOKUP)
#undef TIMEDMSG_HARFBUZZ_LOOKUP
  return library.Keep() ? &table : nullptr;
}

}  // namespace

const HarfBuzz* LoadHarfBuzz() {
  static const HarfBuzz* const table = Load();
  return table;
}

}  // namespace ui
