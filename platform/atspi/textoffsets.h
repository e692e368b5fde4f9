#pragma once
// Text offsets as AT-SPI counts them: in characters (code points), not UTF-8 bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::atspi {

std::size_t CharacterCount(std::string_view text);
// The characters from `start` up to `end`, both clamped to the text; an end below 0
// means the end of the text.
std::string Characters(std::string_view text, long start, long end);
// The character at `offset` as a code point, 0 outside the text.
char32_t CharacterAt(std::string_view text, long offset);

struct TextRange {
  long start = 0;
  long end = 0;
};

// What lies around `offset`, by AT-SPI's granularity (0 character, 1 word, 2 sentence,
// 3 line, 4 paragraph): a word runs from its first letter to the next word's; a label is
// one sentence, line and paragraph. Empty outside the text.
TextRange RangeAt(std::string_view text, long offset, unsigned granularity);

}  // namespace platform::atspi
