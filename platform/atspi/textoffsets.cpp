/*
 * Maps between character offsets, as AT-SPI counts them, and the bytes of UTF-8 text. A character
 * here is one code point, so a combining accent counts on its own. Apart from CharacterCount(),
 * the public functions find their bytes through Starts(), built anew for each call.
 */
#include "platform/atspi/textoffsets.h"

#include <vector>

namespace platform::atspi {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// Byte offset of each character's start, and the text's size at the end.
std::vector<std::size_t> Starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(text[i])) starts.push_back(i);
  // The closing entry makes starts[count] valid as an end: "aé" gives 0, 1, 3, so the count is
  // size() - 1.
  starts.push_back(text.size());
  return starts;
}

char32_t Decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
  char32_t code = extra == 3   ? lead & 0x07
                  : extra == 2 ? lead & 0x0f
                  : extra == 1 ? lead & 0x1f
                               : lead;
  // "€" is E2 82 AC, so code goes from 2 to 0x82 to 0x20AC. A sequence cut short ends at the
  // text's end or the next character's first byte.
  for (std::size_t i = at + 1; extra > 0 && i < text.size() && IsContinuation(text[i]);
       ++i, --extra)
    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3f);
  return code;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xa0 || c == 0x3000;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++count;
  return count;
}

std::string Characters(std::string_view text, long start, long end) {
  const std::vector<std::size_t> starts = Starts(text);
  const long count = static_cast<long>(starts.size()) - 1;
  if (end < 0 || end > count) end = count;
  if (start < 0) start = 0;
  // With end at most count, this also catches a start past the text.
  if (start >= end) return {};
  return std::string(text.substr(starts[start], starts[end] - starts[start]));
}

char32_t CharacterAt(std::string_view text, long offset) {
  const std::vector<std::size_t> starts = Starts(text);
  if (offset < 0 || offset >= static_cast<long>(starts.size()) - 1) return 0;
  return Decode(text, starts[offset]);
}

TextRange RangeAt(std::string_view text, long offset, unsigned granularity) {
  const std::vector<std::size_t> starts = Starts(text);
  const long count = static_cast<long>(starts.size()) - 1;
  if (offset < 0 || offset >= count) return {};
  if (granularity == 0) return {offset, offset + 1};
  if (granularity != 1) return {0, count};
  auto space = [&](long i) { return IsSpace(Decode(text, starts[i])); };
  long start = offset;
  // A word runs up to the start of the next one, with the spaces after it: in "Save file", offsets
  // 0 to 4 give {0, 5} and 5 to 8 give {5, 9}.
  while (start > 0 && !(space(start - 1) && !space(start)))
    --start;
  long end = offset + 1;
  while (end < count && !(space(end - 1) && !space(end)))
    ++end;
  return {start, end};
}

}  // namespace platform::atspi
