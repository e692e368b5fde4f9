// Any text: StrToInt gives the value a plain reading of the text gives, or raises
// EConvertError quoting the text (cut to 80 characters) when that reading finds no 32-bit
// integer; TryStrToInt agrees, and IntToStr spells the value so that it reads back.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/sysutils.h"

namespace {

// Leading blanks, then '$' and hexadecimal digits, or an optional sign and decimal
// digits, and nothing after; the value within 32 signed bits.
std::optional<std::int32_t> Expected(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  int base = 10;
  bool negative = false;
  if (text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would take a sign or a blank of its own.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (error == std::errc::result_out_of_range || magnitude > kMax + (negative ? 1 : 0)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Expected(text);
  std::int32_t tried = 0;
  const bool ok = core::TryStrToInt(text, tried);
  if (ok != expected.has_value() || (ok && tried != *expected)) std::abort();
  try {
    const std::int32_t value = core::StrToInt(text);
    if (!ok || value != tried) std::abort();
    if (core::StrToInt(core::IntToStr(value)) != value) std::abort();
  } catch (const core::EConvertError& e) {
    if (ok) std::abort();
    if (e.Message() != "'" + core::Excerpt(text) + "' is not a valid integer value") std::abort();
  }
  return 0;
}
