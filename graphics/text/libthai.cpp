#include "graphics/text/libthai.h"

#include <dlfcn.h>

namespace ui {

namespace {

const LibThai* Load() {
  void* library = dlopen("libthai.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static LibThai table;
  table.th_brk_new = reinterpret_cast<decltype(&::th_brk_new)>(dlsym(library, "th_brk_new"));
  table.th_brk_wc_find_breaks =
      reinterpret_cast<decltype(&::th_brk_wc_find_breaks)>(dlsym(library, "th_brk_wc_find_breaks"));
  if (table.th_brk_new == nullptr || table.th_brk_wc_find_breaks == nullptr) {
    dlclose(library);
    return nullptr;
  }
  return &table;
}

}  // namespace

const LibThai* LoadLibThai() {
  static const LibThai* const table = Load();
  return table;
}

}  // namespace ui
