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
#include <utility>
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

// Reads of a font file by one reader at a time, served from the last blocks read: FreeType
// reads a face's tables a field at a time, a read each (a thousand reads of two bytes for the
// Arabic message), where a block holds the neighbouring fields too.
class FontFileReader {
 public:
  explicit FontFileReader(std::shared_ptr<const FontFile> file) : file_(std::move(file)) {}

  const FontFile& File() const { return *file_; }
  // As FontFile::ReadAt.
  std::size_t Read(std::size_t offset, unsigned char* buffer, std::size_t count);

 private:
  static constexpr std::size_t kBlock = 4096;
  static constexpr std::size_t kBlocks = 4;
  struct Block {
    std::size_t start = 0;
    std::size_t length = 0;  // none read yet when 0
    unsigned char bytes[kBlock];
  };

  const Block& BlockAt(std::size_t start);

  std::shared_ptr<const FontFile> file_;
  std::unique_ptr<Block[]> blocks_;
  std::size_t next_ = 0;  // the block to read into next, oldest first
};

}  // namespace ui
