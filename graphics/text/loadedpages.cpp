#include "graphics/text/loadedpages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ui {

namespace {

int CountObject(dl_phdr_info*, std::size_t, void* data) {
  ++*static_cast<std::size_t*>(data);
  return 0;
}

// Whether the loader wrote into the object's read-only segments as it relocated it.
bool HasTextRelocations(const dl_phdr_info& info) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    if (header.p_type != PT_DYNAMIC) continue;
    const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr);
    for (; entry->d_tag != DT_NULL; ++entry) {
      if (entry->d_tag == DT_TEXTREL) return true;
      if (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0) return true;
    }
  }
  return false;
}

struct Release {
  std::size_t skip;
  std::uintptr_t page;
};

int ReleaseObject(dl_phdr_info* info, std::size_t, void* data) {
  auto& release = *static_cast<Release*>(data);
  if (release.skip > 0) {
    --release.skip;
    return 0;
  }
  if (HasTextRelocations(*info)) return 0;
  // The program headers lie in the object's first page: read them all before any is given
  // back, or the next one read maps it again, and the pages around it.
  struct Range {
    std::uintptr_t from, to;
  };
  Range ranges[16];
  int count = 0;
  for (int i = 0; i < info->dlpi_phnum && count < 16; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    // A writable segment holds relocated data (and, once write-protected, the relocated
    // read-only data): its pages are the program's own, not the file's.
    if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) continue;
    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    const std::uintptr_t end = start + header.p_memsz;
    // Whole pages of this segment only: a page it shares with a neighbour stays.
    ranges[count++] = {(start + release.page - 1) & ~(release.page - 1), end & ~(release.page - 1)};
  }
  for (int i = 0; i < count; ++i)
    if (ranges[i].to > ranges[i].from)
      madvise(reinterpret_cast<void*>(ranges[i].from), ranges[i].to - ranges[i].from,
              MADV_DONTNEED);
  return 0;
}

}  // namespace

std::size_t LoadedObjects() {
  std::size_t count = 0;
  dl_iterate_phdr(CountObject, &count);
  return count;
}

void ReleaseLoadedPages(std::size_t before) {
  Release release{before, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE))};
  dl_iterate_phdr(ReleaseObject, &release);
}

}  // namespace ui
