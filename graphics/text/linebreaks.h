#pragma once
// Internal: where a line may break (the Unicode line-breaking rules, UAX #14, with Thai words
// found by libthai's dictionary) and where grapheme clusters begin (UAX #29).

#include <span>
#include <vector>

namespace ui {

// opportunities[i] is true where a line may break before text[i]; never at 0. A tab is no
// break, as the classic desktop has it.
void LineBreakOpportunities(std::span<const char32_t> text, std::vector<char>& opportunities);
// starts[i] is true where a grapheme cluster begins; always at 0.
void GraphemeStarts(std::span<const char32_t> text, std::vector<char>& starts);

}  // namespace ui
