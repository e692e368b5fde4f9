/*
 * Turns UTF-8 bytes into characters and back. SequenceAt alone judges whether a sequence is well
 * formed; decoding and the search for malformed bytes both rest on it, so they agree on what is
 * malformed. Decoding puts U+FFFD in place of a bad byte and steps one byte on, while the search
 * stops there.
 */
#include "core/utf8.h"

namespace core {

namespace {

// The length of the well-formed sequence at `at`, with its character in ch; 0 when the
// byte there starts none. Overlong forms, surrogates and values past U+10FFFF are
// malformed.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& ch) {
  auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    ch = byte;
    return 1;
  }
  std::size_t extra = 0;
  // C0 and C1 could only start overlong forms, so they leave extra at 0, as stray continuation
  // bytes do.
  if (byte >= 0xC2 && byte <= 0xDF) {
    extra = 1;
    ch = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    extra = 2;
    ch = byte & 0x0Fu;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    extra = 3;
    ch = byte & 0x07u;
  }
  if (extra == 0 || at + extra >= text.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
    ch = (ch << 6) | (next & 0x3Fu);
  }
  if ((extra == 2 && ch < 0x800) || (extra == 3 && ch < 0x10000) ||
      (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)
    return 0;
  return extra + 1;
}

}  // namespace

std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& ch) {
  const std::size_t length = SequenceAt(text, at, ch);
  if (length != 0) return length;
  // A failed sequence may have left partial bits in ch.
  ch = U'\uFFFD';
  return 1;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each character takes at least one byte, so this is always enough.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t ch = 0;
    at += DecodeUtf8At(text, at, ch);
    out.push_back(ch);
  }
  return out;
}

std::optional<std::size_t> FindMalformedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t ch = 0;
    const std::size_t length = SequenceAt(text, i, ch);
    if (length == 0) return i;
    i += length;
  }
  return std::nullopt;
}

int EncodeUtf8(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  // A surrogate has no UTF-8 form; its replacement falls into the three-byte case below.
  if (ch >= 0xD800 && ch <= 0xDFFF) ch = 0xFFFD;
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  if (ch > 0x10FFFF) return EncodeUtf8(0xFFFD, out);
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

}  // namespace core
