#pragma once
// Internal: a PNG image's chunks checked whole before anything is decoded, so that a bitmap
// can take the image at once and decode it (libpng and zlib) only when its pixels are first
// needed.

#include <cstdint>
#include <optional>
#include <span>

namespace ui {

struct PngHeader {
  std::uint32_t width;
  std::uint32_t height;
};

// The size the image's header gives, read before anything else is: nullopt when the bytes
// do not start the way a PNG image must (the signature, then a 13-byte IHDR chunk).
std::optional<PngHeader> PngSize(std::span<const std::uint8_t> bytes);

// The image's size when its chunks are whole: the signature, then IHDR with a layout PNG
// allows, every chunk within the bytes and its CRC right, at least one IDAT, and IEND.
// nullopt for anything else, a truncated or damaged image among them.
std::optional<PngHeader> IntactPng(std::span<const std::uint8_t> bytes);

}  // namespace ui
