/*
 * Keeps a set of characters as sorted inclusive ranges and turns it into comma-separated hex text
 * and back. Lookup and insertion binary-search by a range's first character, so both depend on the
 * ranges being ascending and disjoint. Add also joins neighbours that touch, and the parser
 * refuses text whose ranges do, so a set has one form in memory and one in text.
 */
#include "graphics/text/charranges.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

// The first range that starts past ch, or end(); only the range just before it can hold ch or end
// right below it.
auto After(std::vector<std::pair<char32_t, char32_t>>& ranges, char32_t ch) {
  return std::upper_bound(ranges.begin(), ranges.end(), ch,
                          [](char32_t c, const auto& range) { return c < range.first; });
}

// Digits come lowest first, so they are buffered and written backwards; the do loop gives zero its
// "0".
void AppendHex(std::string& out, char32_t ch) {
  static constexpr char kHex[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[ch & 15];
    ch >>= 4;
  } while (ch != 0);
  while (n > 0)
    out += digits[--n];
}

std::optional<char32_t> HexChar(std::string_view field) {
  // Six digits at most keep value below 2^24, so the multiplication cannot overflow.
  if (field.empty() || field.size() > 6 || (field.size() > 1 && field[0] == '0'))
    return std::nullopt;
  char32_t value = 0;
  for (char c : field) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (value > 0x10FFFF) return std::nullopt;
  return value;
}

}  // namespace

bool CharRanges::Has(char32_t ch) const {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), ch,
                             [](char32_t c, const auto& range) { return c < range.first; });
  return it != ranges.begin() && ch <= std::prev(it)->second;
}

void CharRanges::Add(char32_t ch) {
  if (Has(ch)) return;
  auto it = After(ranges, ch);
  const bool joinsBefore = it != ranges.begin() && std::prev(it)->second + 1 == ch;
  const bool joinsAfter = it != ranges.end() && it->first == ch + 1;
  // ch fills a gap of one: 41-42 and 44-45 with 43 added become 41-45.
  if (joinsBefore && joinsAfter) {
    std::prev(it)->second = it->second;
    ranges.erase(it);
  } else if (joinsBefore) {
    std::prev(it)->second = ch;
  } else if (joinsAfter) {
    it->first = ch;
  } else {
    ranges.insert(it, {ch, ch});
  }
}

std::string FormatCharRanges(const CharRanges& chars) {
  if (chars.ranges.empty()) return "-";
  std::string out;
  for (std::size_t i = 0; i < chars.ranges.size(); ++i) {
    if (i > 0) out += ',';
    AppendHex(out, chars.ranges[i].first);
    if (chars.ranges[i].second != chars.ranges[i].first) {
      out += '-';
      AppendHex(out, chars.ranges[i].second);
    }
  }
  return out;
}

std::optional<CharRanges> ParseCharRanges(std::string_view text) {
  CharRanges chars;
  if (text == "-") return chars;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    const auto dash = item.find('-');
    const bool single = dash == std::string_view::npos;
    auto first = HexChar(item.substr(0, dash));
    auto last = single ? first : HexChar(item.substr(dash + 1));
    // A one-character range must be written alone: "41" is read, "41-41" is not.
    if (!first || !last || (!single && *last <= *first)) return std::nullopt;
    // "41-42,43" fails here, since 43 touches 42 and belongs in "41-43".
    if (!chars.ranges.empty() && *first <= chars.ranges.back().second + 1) return std::nullopt;
    if (chars.ranges.size() >= kMostCharRanges) return std::nullopt;
    chars.ranges.emplace_back(*first, *last);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return chars;
}

}  // namespace ui
