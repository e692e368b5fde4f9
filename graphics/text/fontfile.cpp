#include "graphics/text/fontfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

std::shared_ptr<const FontFile> FontFile::Open(const PathState& record) {
  if (!record.present || record.size <= 0) return nullptr;
  const int fd = open(record.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  void* data = MAP_FAILED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == record.size &&
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec ==
          record.mtimeNs) {
    data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  close(fd);  // the mapping stays
  if (data == MAP_FAILED) return nullptr;
  return std::make_shared<const FontFile>(data, static_cast<std::size_t>(record.size));
}

FontFile::~FontFile() {
  munmap(const_cast<void*>(data_), size_);
}

}  // namespace ui
