#include "core/sysutils.h"

#include <unistd.h>

#include "core/utf8.h"

namespace core {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  if (i == text.size()) return false;

  // The magnitude is kept in 64 bits and checked after every digit, so long digit
  // runs stop at the first one that leaves the 32-bit range.
  constexpr std::int64_t kMaxMagnitude = 2147483648LL;
  std::int64_t magnitude = 0;
  bool negative = false;

  if (text[i] == '$') {
    ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return false;
      magnitude = magnitude * 16 + d;
      if (magnitude > kMaxMagnitude - 1) return false;
    }
  } else {
    if (text[i] == '+' || text[i] == '-') {
      negative = text[i] == '-';
      ++i;
    }
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') return false;
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > kMaxMagnitude) return false;
    }
    if (!negative && magnitude == kMaxMagnitude) return false;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw EConvertError("'" + Excerpt(text) + "' is not a valid integer value");
  }
  return value;
}

std::string Excerpt(std::string_view text) {
  // Counted and cut by characters (the bytes that begin one), never inside one.
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsUtf8Continuation(text[at])) continue;
    if (++characters > kExcerptLength) return std::string(text.substr(0, at)) + "\u2026";
  }
  return std::string(text);
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

// readlink(2) rather than std::filesystem, whose path machinery the programs would carry.
std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);  // cut short: try again with room for more
  }
}

}  // namespace core
