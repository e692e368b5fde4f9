/*
 * FriBidi gives each character an embedding level, odd for right to left, and VisualOrder turns
 * the levels of runs into the order they are shown in. ResetTrailingWhitespace works between the
 * two, on the characters of one line, since it changes levels that the runs are made from.
 */
#include "graphics/text/bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

bool NeedsTheAlgorithm(char32_t ch) {
  if (ch < 0x0590) return false;  // nothing before Hebrew is right to left or an embedding
  const FriBidiCharType type = fribidi_get_bidi_type(ch);
  return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) ||
         FRIBIDI_IS_ISOLATE(type) || type == FRIBIDI_TYPE_AN;
}

}  // namespace

std::uint8_t EmbeddingLevels(std::span<const char32_t> text, ParagraphDirection direction,
                             std::vector<std::uint8_t>& levels) {
  // For a direction taken from the text this 0 is provisional: FriBidi may still settle on right
  // to left.
  const std::uint8_t base = direction == ParagraphDirection::kRightToLeft ? 1 : 0;
  levels.assign(text.size(), base);
  if (text.empty()) return base;
  // Without such characters all levels are 0, as already assigned. A right-to-left paragraph
  // cannot take this way out, because Latin text inside it needs a higher level than the base.
  if (direction != ParagraphDirection::kRightToLeft &&
      std::none_of(text.begin(), text.end(), NeedsTheAlgorithm))
    return 0;
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  FriBidiParType paragraph = direction == ParagraphDirection::kFromText      ? FRIBIDI_PAR_ON
                             : direction == ParagraphDirection::kLeftToRight ? FRIBIDI_PAR_LTR
                                                                             : FRIBIDI_PAR_RTL;
  std::vector<FriBidiLevel> resolved(text.size());
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &paragraph,
                                          resolved.data()) == 0)
    return base;  // out of memory: left as the paragraph's direction
  for (std::size_t i = 0; i < text.size(); ++i)
    levels[i] = static_cast<std::uint8_t>(resolved[i]);
  // FriBidi has replaced the requested direction in paragraph by the resolved one.
  return FRIBIDI_IS_RTL(paragraph) ? 1 : 0;
}

// Walks back from the end of the range [from, to) and stops at the first character that is neither
// space, separator nor formatting, so whitespace inside the line keeps its level.
void ResetTrailingWhitespace(std::span<const char32_t> text, std::size_t from, std::size_t to,
                             std::uint8_t paragraphLevel, std::span<std::uint8_t> levels) {
  for (std::size_t i = to; i > from; --i) {
    const FriBidiCharType type = fribidi_get_bidi_type(text[i - 1]);
    if (type != FRIBIDI_TYPE_WS && !FRIBIDI_IS_ISOLATE(type) && type != FRIBIDI_TYPE_BN &&
        !FRIBIDI_IS_EXPLICIT(type) && type != FRIBIDI_TYPE_SS && type != FRIBIDI_TYPE_BS)
      break;
    levels[i - 1] = paragraphLevel;
  }
}

std::vector<std::size_t> VisualOrder(std::span<const std::uint8_t> runLevels) {
  std::vector<std::size_t> order(runLevels.size());
  std::iota(order.begin(), order.end(), 0);
  if (runLevels.empty()) return order;
  const std::uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  // Stays 255 when no run is right to left, which leaves ordinary levels in their logical order.
  std::uint8_t lowestOdd = 255;
  for (std::uint8_t level : runLevels)
    if ((level & 1) != 0) lowestOdd = std::min(lowestOdd, level);
  // From the highest level down to the lowest odd one, every stretch at or above the level is
  // reversed. Levels 0 1 2 2 give 0 1 3 2 after level 2 and 0 2 3 1 after level 1: the two
  // left-to-right runs are back in reading order, ahead of run 1.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    std::size_t i = 0;
    while (i < order.size()) {
      // Levels are looked up through order, since earlier passes may have moved the runs.
      if (runLevels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < order.size() && runLevels[order[end]] >= level)
        ++end;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace ui
