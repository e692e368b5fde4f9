#include "core/utf8.h"

namespace core {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t ch = 0;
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
    bool valid = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) valid = false;
      ch = (ch << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (valid && ((extra == 2 && ch < 0x800) || (extra == 3 && ch < 0x10000) ||
                  (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF))
      valid = false;
    if (!valid) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(ch);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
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
