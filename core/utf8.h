#pragma once
// UTF-8 to characters and back, for whatever works one character at a time: the
// character codes of form definitions, and the text layout above core.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The characters of UTF-8 text; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The character at byte `at` (before the end) into ch, and the bytes it takes: as DecodeUtf8
// reads it, one character at a time.
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& ch);
// Where the first byte lies that starts no well-formed sequence; nullopt for valid UTF-8.
std::optional<std::size_t> FindMalformedUtf8(std::string_view text);
// Writes ch as UTF-8 into out (room for 4 bytes) and returns the byte count.
int EncodeUtf8(char32_t ch, char* out);
// A byte that continues a character's sequence: text cut before it splits the character.
inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace core
