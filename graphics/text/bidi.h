#pragma once
// Internal: the Unicode bidirectional algorithm (FriBidi) for a paragraph: each character's
// embedding level (even left to right, odd right to left), and the visual order of a line's
// runs once the paragraph is broken into lines.

#include <cstdint>
#include <span>
#include <vector>

namespace ui {

enum class ParagraphDirection { kFromText, kLeftToRight, kRightToLeft };

// The embedding level of each character of text; returns the paragraph's level (0 or 1).
// kFromText takes the direction from the first strong character, left to right without one.
// Text with nothing right to left in it is all at level 0, without FriBidi.
std::uint8_t EmbeddingLevels(std::span<const char32_t> text, ParagraphDirection direction,
                             std::vector<std::uint8_t>& levels);

// Whitespace at a line's end takes the paragraph's level (rule L1); the levels of
// text[from, to) are changed in place.
void ResetTrailingWhitespace(std::span<const char32_t> text, std::size_t from, std::size_t to,
                             std::uint8_t paragraphLevel, std::span<std::uint8_t> levels);

// The visual order of runs given their levels in logical order (rule L2): from the highest
// level down to the lowest odd one, each sequence at that level or above is reversed.
std::vector<std::size_t> VisualOrder(std::span<const std::uint8_t> runLevels);

}  // namespace ui
