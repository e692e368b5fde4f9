/*
 * These checks read a PNG's structure without decompressing any pixels. PngSize looks only at the
 * fixed bytes at the start, while IntactPng walks from chunk to chunk, testing each one's bounds
 * and CRC before using its content. Both read numbers through Word, which relies on them to have
 * checked the length first.
 */
#include "graphics/pngchunks.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ui {

namespace {

// Each entry is what eight one-bit steps make of a byte, lowest bit first, so that Crc can take a
// whole byte per lookup.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The CRC-32 that PNG gives each chunk, over its type and data.
std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes)
    c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Big-endian, as PNG stores its numbers: 00 00 01 00 reads as 256. The caller must make sure that
// four bytes exist at this offset.
std::uint32_t Word(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

// Packs the letters in the order Word reads them, so a chunk type compares as one number. The
// array of 5 is four letters and the terminator.
constexpr std::uint32_t Tag(const char (&name)[5]) {
  return std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24 |
         std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8 |
         std::uint32_t{static_cast<std::uint8_t>(name[3])};
}

// Whether the bit depth suits the colour type, as the format allows them.
bool ValidLayout(std::uint8_t depth, std::uint8_t colour) {
  switch (colour) {
    case 0:  // grey
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:  // palette
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:  // RGB
    case 4:  // grey and alpha
    case 6:  // RGBA
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFFu;  // the format's own bound

}  // namespace

std::optional<PngHeader> PngSize(std::span<const std::uint8_t> bytes) {
  // The signature, IHDR's length and type, its width and height.
  if (bytes.size() < sizeof kSignature + 16 ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
      Word(bytes, 8) != 13 || Word(bytes, 12) != Tag("IHDR"))
    return std::nullopt;
  // The chunk's CRC is not checked here, and a width or height of 0 is passed on as it stands.
  return PngHeader{Word(bytes, 16), Word(bytes, 20)};
}

std::optional<PngHeader> IntactPng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kSignature ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return std::nullopt;
  PngHeader header{};
  bool first = true, data = false;
  std::size_t at = sizeof kSignature;
  while (true) {
    // The offset never passes the end of the bytes, so this subtraction cannot wrap.
    if (bytes.size() - at < 12) return std::nullopt;  // a chunk's length, type and CRC
    const std::uint32_t length = Word(bytes, at);
    // Compared by subtraction so that a huge length cannot overflow a sum. With 30 bytes left, a
    // length of up to 18 fits.
    if (length > kLongestChunk || bytes.size() - at - 12 < length) return std::nullopt;
    const std::uint32_t type = Word(bytes, at + 4);
    const auto typeAndData = bytes.subspan(at + 4, std::size_t{length} + 4);
    if (Crc(typeAndData) != Word(bytes, at + 8 + length)) return std::nullopt;
    const auto content = typeAndData.subspan(4);
    if (first) {
      // width, height, bit depth, colour type, compression, filter, interlace
      if (type != Tag("IHDR") || length != 13) return std::nullopt;
      header = PngHeader{Word(content, 0), Word(content, 4)};
      if (header.width == 0 || header.height == 0 || header.width > kLongestChunk ||
          header.height > kLongestChunk || !ValidLayout(content[8], content[9]) ||
          content[10] != 0 || content[11] != 0 || content[12] > 1)
        return std::nullopt;
      first = false;
    } else if (type == Tag("IDAT")) {
      data = true;
    } else if (type == Tag("IEND")) {
      // The walk stops here, so bytes after IEND are not looked at.
      return data ? std::optional(header) : std::nullopt;
    }
    // Chunks of other types also reach this step, skipped once their CRC has matched. From IHDR at
    // 8 with length 13, the next chunk starts at 33.
    at += std::size_t{length} + 12;
  }
}

}  // namespace ui
