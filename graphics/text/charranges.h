#pragma once
// Internal: a set of characters as ascending, disjoint, inclusive ranges, and its text in the
// file of kept faces ("a0-ff,3000-30ff,1f389"; "-" for none).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

struct CharRanges {
  std::vector<std::pair<char32_t, char32_t>> ranges;

  bool Has(char32_t ch) const;
  void Add(char32_t ch);
  bool operator==(const CharRanges&) const = default;
};

// More ranges than a font's coverage ever needs.
inline constexpr std::size_t kMostCharRanges = 4096;

std::string FormatCharRanges(const CharRanges& chars);
// Only what FormatCharRanges writes: lower-case hex without leading zeros, within Unicode,
// ranges ascending that neither touch nor overlap, at most kMostCharRanges of them.
std::optional<CharRanges> ParseCharRanges(std::string_view text);

}  // namespace ui
