#pragma once
// Text for window properties: titles arrive as UTF-8 from the class library, but
// properties must hold well-formed UTF-8, and the old WM_NAME prefers Latin-1.

#include <optional>
#include <string>
#include <string_view>

namespace platform::x11 {

// `text` with each byte that does not start a well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// Outside input as a message quotes it, as core::Excerpt does (the platform stands beside
// core, not on it): whole up to 80 characters, else its first 80 and "…".
std::string Excerpt(std::string_view text);

// `text` (well-formed UTF-8) in Latin-1, or nothing when a character lies beyond it.
std::optional<std::string> ToLatin1(std::string_view text);

}  // namespace platform::x11
