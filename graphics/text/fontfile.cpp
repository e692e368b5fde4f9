/*
 * Opens a font file only if it still matches a stored record, then serves bytes and table
 * locations from that one descriptor. ReadAt does the positioned reads beneath both Tables and
 * FontFileReader, whose few cached blocks spare system calls for small neighbouring reads. Since
 * pread moves no shared file position, several readers can use one FontFile.
 */
#include "graphics/text/fontfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ui {

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

constexpr std::uint32_t kCollection = 0x74746366;  // 'ttcf'
constexpr std::uint32_t kMostTables = 4096;        // sixteen bits allow 65,535: none has so many

}  // namespace

std::shared_ptr<const FontFile> FontFile::Open(const PathState& record) {
  if (!record.present || record.size <= 0) return nullptr;
  const int fd = open(record.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  // The checks run on the open descriptor, not the path, so they describe the very file later
  // reads use. A time of 5 s and 7 ns must be recorded as 5000000007.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != record.size ||
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec !=
          record.mtimeNs) {
    close(fd);
    return nullptr;
  }
  return std::make_shared<const FontFile>(fd, static_cast<std::size_t>(record.size));
}

FontFile::~FontFile() {
  close(descriptor_);
}

std::size_t FontFile::ReadAt(std::size_t offset, void* buffer, std::size_t count) const {
  std::size_t done = 0;
  // Stops at the size recorded at opening, so bytes appended later are not read.
  while (done < count && offset + done < size_) {
    const ssize_t n = pread(descriptor_, static_cast<char*>(buffer) + done, count - done,
                            static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::vector<FontFile::Table> FontFile::Tables(int index) const {
  unsigned char header[12];
  if (index < 0 || ReadAt(0, header, sizeof header) != sizeof header) return {};
  std::size_t start = 0;
  if (BigEndian32(header) == kCollection) {
    if (static_cast<std::uint32_t>(index) >= BigEndian32(header + 8)) return {};
    unsigned char at[4];
    // Face offsets follow the 12-byte collection header, four bytes each: index 2 reads bytes 20
    // to 23.
    if (ReadAt(12 + 4 * static_cast<std::size_t>(index), at, 4) != 4) return {};
    start = BigEndian32(at);
    if (ReadAt(start, header, sizeof header) != sizeof header) return {};
  } else if (index != 0) {
    return {};
  }
  const std::uint32_t count = (std::uint32_t{header[4]} << 8) | header[5];
  if (count == 0 || count > kMostTables) return {};
  std::vector<unsigned char> records(16 * std::size_t{count});
  if (ReadAt(start + 12, records.data(), records.size()) != records.size()) return {};
  std::vector<Table> tables;
  tables.reserve(count);
  for (std::size_t i = 0; i < records.size(); i += 16) {
    const Table table{BigEndian32(&records[i]), BigEndian32(&records[i + 8]),
                      BigEndian32(&records[i + 12])};
    // Added in 64 bits, since two 32-bit values could wrap to a small sum and pass. A table
    // reaching past the end is dropped and the others are kept.
    if (std::uint64_t{table.offset} + table.length <= size_) tables.push_back(table);
  }
  return tables;
}

std::size_t FontFileReader::Read(std::size_t offset, unsigned char* buffer, std::size_t count) {
  if (count > kBlock) return file_->ReadAt(offset, buffer, count);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t at = offset + done;
    // Rounds down to a block boundary: 10 bytes at 4090 take 6 from block 0 and 4 from the block
    // at 4096.
    const Block& block = BlockAt(at - at % kBlock);
    if (at >= block.start + block.length) break;  // the file's end
    const std::size_t n = std::min(count - done, block.start + block.length - at);
    std::memcpy(buffer + done, block.bytes + (at - block.start), n);
    done += n;
  }
  return done;
}

const FontFileReader::Block& FontFileReader::BlockAt(std::size_t start) {
  if (!blocks_) blocks_ = std::make_unique<Block[]>(kBlocks);
  // A slot of length 0 never matches, so a read that gave nothing is tried again next time.
  for (std::size_t i = 0; i < kBlocks; ++i)
    if (blocks_[i].length > 0 && blocks_[i].start == start) return blocks_[i];
  // Slots are refilled in turn, so the returned reference describes this block only until a later
  // call reuses its slot.
  Block& block = blocks_[next_];
  next_ = (next_ + 1) % kBlocks;
  block.start = start;
  block.length = file_->ReadAt(start, block.bytes, kBlock);
  return block;
}

}  // namespace ui
