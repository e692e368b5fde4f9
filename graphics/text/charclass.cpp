#include "graphics/text/charclass.h"

#include <unictype.h>
#include <unilbrk.h>

#include <array>
#include <bitset>

namespace ui {

namespace {

constexpr char32_t kTableEnd = 0x2100;

bool InSimpleRange(char32_t ch) {
  if (ch < 0x0300) return true;  // Latin-1 and the Latin extensions, before the marks
  if (ch >= 0x0370 && ch < 0x0483) return true;  // Greek and Cyrillic letters
  if (ch >= 0x048A && ch < 0x0530) return true;
  if (ch >= 0x1E00 && ch < 0x2000) return true;  // Latin and Greek extended
  if (ch >= 0x2010 && ch < 0x2028) return true;  // dashes, quotes, bullets, ellipsis
  if (ch >= 0x2030 && ch < 0x205F) return true;
  if (ch >= 0x20A0 && ch < 0x20D0) return true;  // currency
  return false;
}

// Whether "a", ch, "a" has a break opportunity: what the classic rules would miss.
bool BreakOpportunityAround(char32_t ch) {
  const std::uint32_t text[3] = {U'a', ch, U'a'};
  char breaks[3];
  u32_possible_linebreaks(text, 3, "UTF-8", breaks);
  return breaks[1] == UC_BREAK_POSSIBLE || breaks[2] == UC_BREAK_POSSIBLE;
}

struct Tables {
  std::bitset<kTableEnd> alone;
  std::bitset<kTableEnd> breaks;
  Tables() {
    for (char32_t ch = 0; ch < kTableEnd; ++ch) {
      const bool combining = uc_is_general_category(ch, UC_CATEGORY_M);
      alone[ch] = InSimpleRange(ch) && !combining && !uc_is_property_emoji_presentation(ch) &&
                  !DrawsNothing(ch);
      // Spaces break as the classic rules say; a tab is a glyph or a tab stop, never a break;
      // after sentence punctuation a line breaks only at a space.
      // Hyphens, slashes and bars in plain text the layout breaks after itself.
      if (ch != U' ' && ch != U'\t' && ch != U'\r' && ch != U'\n' && !EndsAClause(ch) &&
          ch != U'-' && ch != U'/' && ch != U'|')
        breaks[ch] = BreakOpportunityAround(ch);
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

bool EndsAClause(char32_t ch) {
  switch (ch) {
    case U'.':
    case U',':
    case U':':
    case U';':
    case U'!':
    case U'?':
    case U')':
    case U']':
    case U'}':
      return true;
    default:
      return false;
  }
}

bool DrawsAlone(char32_t ch) {
  return ch < kTableEnd && TheTables().alone[ch];
}

bool BreaksBeyondSpaces(char32_t ch) {
  return ch >= kTableEnd || TheTables().breaks[ch];
}

bool DrawsNothing(char32_t ch) {
  return ch == 0x200B || ch == 0x200C || ch == 0x200D || ch == 0x200E || ch == 0x200F ||
         (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x2069) || ch == 0xFEFF ||
         (ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF);
}

bool PresentsAsEmoji(char32_t ch) {
  return ch >= 0x2000 && uc_is_property_emoji_presentation(ch);
}

bool AsksForEmoji(char32_t ch) {
  return ch == 0xFE0F || ch == 0x20E3 || (ch >= 0x1F3FB && ch <= 0x1F3FF);
}

}  // namespace ui
