#pragma once
// Internal: the pages a library's loading leaves mapped. Loading a library runs its
// start-up code and the loader's look-ups, and the kernel maps each page touched with the
// pages around it: GLib, which HarfBuzz brings and shaping never calls, stays 560 KB
// resident after its constructor ran. Those read-only pages are given back once the library
// is loaded; the ones the program needs again are read back from the page cache on first use.

#include <cstddef>

namespace ui {

// How many objects (the program and the libraries loaded into it) there are now.
std::size_t LoadedObjects();

// Unmaps the resident pages of the read-only segments of every object loaded after the
// first `before`; their contents are the file's, so the next read finds them unchanged. An
// object whose code was patched as it loaded (text relocations) is left as it is.
void ReleaseLoadedPages(std::size_t before);

}  // namespace ui
