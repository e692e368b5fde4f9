/*
 * Turns code points into per-character flags for line breaks and grapheme starts.
 * LineBreakOpportunities filters libunistring's answer, then lets AddThaiWords add breaks inside
 * Thai, which needs libthai and its dictionary; GraphemeStarts needs libunistring alone. Both
 * resize the caller's vector to the text, so empty text leaves it empty.
 */
#include "graphics/text/linebreaks.h"

#include <unigbrk.h>
#include <unilbrk.h>

#include <cstdint>

#include "graphics/text/charclass.h"
#include "graphics/text/libthai.h"

namespace ui {

namespace {

bool IsThai(char32_t ch) {
  return ch >= 0x0E01 && ch <= 0x0E5B;
}

// The dictionary, loaded when Thai is first broken; null without libthai or its dictionary.
ThBrk* ThaiBreaker() {
  static ThBrk* breaker = LoadLibThai() != nullptr ? LoadLibThai()->th_brk_new(nullptr) : nullptr;
  return breaker;
}

// Words inside each run of Thai letters, which the rules alone leave unbroken.
void AddThaiWords(std::span<const char32_t> text, std::vector<char>& opportunities) {
  std::vector<thwchar_t> run;
  std::vector<int> positions;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsThai(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsThai(text[end]))
      ++end;
    // Without a dictionary the flags set by the rules stay as they are.
    if (ThaiBreaker() == nullptr) return;
    run.assign(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(end));
    // libthai takes a zero-terminated string, not a length.
    run.push_back(0);
    positions.resize(end - i + 1);
    const int count = LoadLibThai()->th_brk_wc_find_breaks(ThaiBreaker(), run.data(),
                                                           positions.data(), positions.size());
    for (int k = 0; k < count; ++k) {
      const std::size_t at = i + static_cast<std::size_t>(positions[static_cast<std::size_t>(k)]);
      // Positions count from the run's start: with i = 5 and end = 12, position 4 flags text[9]. A
      // position at either end of the run is dropped, which leaves its borders to the rules.
      if (at > i && at < end) opportunities[at] = 1;
    }
    i = end;
  }
}

}  // namespace

void LineBreakOpportunities(std::span<const char32_t> text, std::vector<char>& opportunities) {
  opportunities.assign(text.size(), 0);
  if (text.empty()) return;
  std::vector<char> breaks(text.size());
  u32_possible_linebreaks(reinterpret_cast<const std::uint32_t*>(text.data()), text.size(), "UTF-8",
                          breaks.data());
  bool thai = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    opportunities[i] = (breaks[i] == UC_BREAK_POSSIBLE || breaks[i] == UC_BREAK_HYPHENATION) &&
                       text[i - 1] != U'\t' && !EndsAClause(text[i - 1]);
    thai = thai || IsThai(text[i]);
  }
  // The loop above starts at 1, so the first character is tested here.
  if (thai || IsThai(text[0])) AddThaiWords(text, opportunities);
}

void GraphemeStarts(std::span<const char32_t> text, std::vector<char>& starts) {
  starts.assign(text.size(), 0);
  if (text.empty()) return;
  u32_grapheme_breaks(reinterpret_cast<const std::uint32_t*>(text.data()), text.size(),
                      starts.data());
  starts[0] = 1;
}

}  // namespace ui
