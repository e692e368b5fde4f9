/*
 * Looks up two libthai functions by name on the first call and keeps the outcome, so a failed load
 * is not tried again.
 */
#include "graphics/text/libthai.h"

#include "platform/runtimelibrary.h"

namespace ui {

namespace {

const LibThai* Load() {
  platform::RuntimeLibrary library("libthai.so.0");
  static LibThai table;
  library.Find(table.th_brk_new, "th_brk_new");
  library.Find(table.th_brk_wc_find_breaks, "th_brk_wc_find_breaks");
  return library.Keep() ? &table : nullptr;
}

}  // namespace

const LibThai* LoadLibThai() {
  static const LibThai* const table = Load();
  return table;
}

}  // namespace ui
