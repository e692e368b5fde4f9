#pragma once
// Internal: an analysed paragraph broken into lines that fit a box, by the Unicode
// line-breaking rules, with the classic treatment of the spaces a line breaks at.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ui {

class Paragraph;

// Hands each line [from, to) to `line`, in order, until it returns false. A line breaks at the
// last opportunity that leaves it fitting; failing one, between grapheme clusters (never inside
// one). At an opportunity after spaces the line ends after the first of them with `keepSpace`
// (it counts toward the width) and before it without; that one space is swallowed, further
// ones start the next line.
void BreakIntoLines(const Paragraph& paragraph, std::int64_t boxWidth, bool keepSpace,
                    const std::function<bool(std::size_t from, std::size_t to)>& line);

}  // namespace ui
