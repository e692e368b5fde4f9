#pragma once
// Internal: how DrawTextA lays text out in a box: prefix characters, hard line breaks, word
// breaks and tab stops, as the classic desktop does it. Pure layout, no drawing.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "graphics/devicecontext.h"

namespace ui {

// Widths and offsets in 64 bits: a long enough text in a large enough font passes 32.
struct LaidOutLine {
  std::vector<PlacedChar> chars;  // tabs are left out: they only move what follows
  std::int64_t width = 0;
  // The span to underline (the character after a single '&'), along the line; empty if none.
  std::int64_t underlineFrom = 0;
  std::int64_t underlineTo = 0;
};

struct TextLayoutInput {
  std::u32string_view text;
  unsigned format = 0;  // DT_ flags
  int boxWidth = 0;     // for DT_WORDBREAK
  int tabWidth = 0;     // eight average character widths, for DT_EXPANDTABS
  std::function<int(char32_t)> advance;
  bool placeChars = true;  // false: widths only, the lines' chars stay empty
};

// Hands each line to `line` as soon as it is laid out, in order, until `line` returns false.
// A line's characters last only for that call: the memory taken follows the longest line,
// not the text, and a caller that stops early never lays out the rest.
void LayOutText(const TextLayoutInput& input, const std::function<bool(const LaidOutLine&)>& line);

// Every line at once.
std::vector<LaidOutLine> LayOutText(const TextLayoutInput& input);

}  // namespace ui
