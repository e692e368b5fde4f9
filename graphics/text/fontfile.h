#pragma once
// Internal: the font file of a kept face, which the file of kept faces names and so is
// outside input. It is opened without blocking (a FIFO in its place cannot hang the program),
// taken only as the regular file its record describes (size and modification time to the
// nanosecond), and mapped: FreeType and HarfBuzz read the face from that mapping and never
// open the path again.

#include <cstddef>
#include <memory>

#include "graphics/text/facestamp.h"

namespace ui {

class FontFile {
 public:
  // The file as the record describes it, mapped; null for anything else (missing, not a
  // regular file, another size or time, unreadable).
  static std::shared_ptr<const FontFile> Open(const PathState& record);

  FontFile(const void* data, std::size_t size) : data_(data), size_(size) {}
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  const unsigned char* Data() const { return static_cast<const unsigned char*>(data_); }
  std::size_t Size() const { return size_; }

 private:
  const void* data_;
  std::size_t size_;
};

}  // namespace ui
