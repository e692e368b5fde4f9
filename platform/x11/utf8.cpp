/*
 * Walks text byte by byte to repair, convert or shorten it for window properties and messages.
 * ValidUtf8 relies on SequenceLength to tell good sequences from stray bytes, while ToLatin1 and
 * Excerpt look at bit patterns without validating. Text of unknown origin therefore goes through
 * ValidUtf8 before ToLatin1.
 */
#include "platform/x11/utf8.h"

#include <cstdint>

namespace platform::x11 {
namespace {

// Length of the well-formed sequence at `at`, 0 when there is none (RFC 3629:
// no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const auto continuation = [&](std::size_t i) {
    return at + i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  // 80 to BF are continuation bytes, and C0 or C1 could begin only an overlong form of ASCII.
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return continuation(1) ? 2 : 0;
  if (lead < 0xF0) {
    if (!continuation(1) || !continuation(2)) return 0;
    // E0 A0 80 is U+0800, the first character that needs three bytes; ED A0 80 would be the
    // surrogate U+D800.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) >= 0xA0) return 0;
    return 3;
  }
  if (lead < 0xF5) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Skipping a single byte keeps what follows a broken sequence: E2 82 41 becomes two U+FFFD
      // and then "A".
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::optional<std::string> ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
    } else if ((lead == 0xC2 || lead == 0xC3) && at + 1 < text.size()) {
      const auto next = static_cast<std::uint8_t>(text[++at]);
      // C3 A9 gives 0xC0 | 0x29 = 0xE9, é.
      out += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kLength = 80;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Continuation bytes are not counted, so the cut falls before a lead byte and splits no
    // character.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (++characters > kLength) return std::string(text.substr(0, at)) + "\u2026";
  }
  return std::string(text);
}

}  // namespace platform::x11
