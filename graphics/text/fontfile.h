#pragma once
// Internal: the font file of a kept face, which the file of kept faces names and so is
// outside input. It is opened without blocking (a FIFO in its place cannot hang the program),
// taken only as the regular file its record describes (size and modification time to the
// nanosecond), and kept open: FreeType and HarfBuzz read the face from that descriptor and
// never open the path again. It is read, not mapped: a mapped page comes with the pages around
// it, so a face's few tables and glyphs cost the process most of its file, and a file cut
// short under a mapping would end the program with SIGBUS where a read just comes up short.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/text/facestamp.h"

namespace ui {

class FontFile {
 public:
  // The file as the record describes it, open; null for anything else (missing, not a
  // regular file, another size or time, unreadable).
  static std::shared_ptr<const FontFile> Open(const PathState& record);

  FontFile(int descriptor, std::size_t size) : descriptor_(descriptor), size_(size) {}
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  std::size_t Size() const { return size_; }
  // Reads up to count bytes at offset; how many it read, short only at the file's end or on
  // an error.
  std::size_t ReadAt(std::size_t offset, void* buffer, std::size_t count) const;

  // Where one table of an OpenType face lies in the file.
  struct Table {
    std::uint32_t tag;
    std::uint32_t offset;
    std::uint32_t length;
  };
  // The tables of the face at index (of a collection, or 0), each within the file; empty when
  // the file holds no such face.
  std::vector<Table> Tables(int index) const;

 private:
  int descriptor_;
  std::size_t size_;
};

}  // namespace ui
