#pragma once
// Internal: a shared library opened when first needed rather than linked, for the ones a
// program runs without (HarfBuzz, libthai, libsystemd): its symbols found by name, and the
// library closed again unless every one was found, so a partial table is never used.

#include <dlfcn.h>

namespace platform {

class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* soname) : handle_(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {}
  ~RuntimeLibrary() {
    if (handle_ != nullptr && !kept_) dlclose(handle_);
  }
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Sets `symbol` to the library's function or object of that name (nullptr when missing).
  template <typename T>
  void Find(T*& symbol, const char* name) {
    // dlsym of a null handle would search the whole program.
    symbol = handle_ != nullptr ? reinterpret_cast<T*>(dlsym(handle_, name)) : nullptr;
    complete_ = complete_ && symbol != nullptr;
  }

  // Whether the library opened and every Find found its symbol: it then stays loaded for the
  // rest of the program, as the symbols point into it.
  bool Keep() {
    kept_ = handle_ != nullptr && complete_;
    return kept_;
  }

 private:
  void* handle_;
  bool complete_ = true;
  bool kept_ = false;
};

}  // namespace platform
