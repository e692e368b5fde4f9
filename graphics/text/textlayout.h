#pragma once
// Internal: how DrawTextA lays text out in a box: prefix characters, hard line breaks, word
// breaks and tab stops, as the classic desktop does it, and for text beyond one glyph a
// character, fallback faces, shaping, the bidirectional order and the Unicode line-breaking
// rules. Pure layout, no drawing.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/text/laidoutline.h"

namespace ui {

class FontFace;

struct TextLayoutInput {
  std::string_view text;  // UTF-8
  unsigned format = 0;    // DT_ flags
  int boxWidth = 0;       // for DT_WORDBREAK
  int tabWidth = 0;       // eight average character widths, for DT_EXPANDTABS
  const FontFace* face = nullptr;
  // Without a face: every character one glyph, this wide (for tests).
  std::function<int(char32_t)> advance;
  bool placeChars = true;  // false: widths only, the lines' glyphs stay empty
  bool keepChars = false;  // the lines' characters too (for tests)
  // For a line that is not broken to the box: given its width, the stretch along it that can
  // show. Glyphs outside it are measured but not kept. Unset: every glyph is kept.
  std::function<std::pair<std::int64_t, std::int64_t>(std::int64_t width)> visible;
  // Where such a line goes does not follow from its width (it starts at the box's left): it
  // is laid out only as far as it shows, and its width counts that far.
  bool leftAligned = false;
};

// Hands each line to `line` as soon as it is laid out, in order, until `line` returns false.
// A line's glyphs last only for that call: the memory taken follows the longest line (or,
// for a line not broken to the box, what of it shows), not the text, and a caller that stops
// early never lays out the rest.
void LayOutText(const TextLayoutInput& input, const std::function<bool(const LaidOutLine&)>& line);

// Every line at once.
std::vector<LaidOutLine> LayOutText(const TextLayoutInput& input);

}  // namespace ui
