/*
 * Reads a UTF-8 text by byte position, taking prefix characters out on the way. The constructor
 * finds the one '&' that marks a character, At decodes a single character past its prefix, and
 * DecodePiece calls At repeatedly to fill a bounded piece, then moves its end back to a good place
 * to cut.
 */
#include "graphics/text/textsource.h"

#include "core/utf8.h"
#include "graphics/text/linebreaks.h"

namespace ui {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

TextSource::TextSource(std::string_view text, bool prefixes)
    : text_(text), prefixes_(prefixes), underline_(kNone) {
  if (!prefixes) return;
  // The first '&' that is neither doubled nor last marks the character after it.
  for (std::size_t at = text.find('&'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('&', at + 2)) {
    // In "a&&b&c" the pair at 1 is stepped over whole, so the mark is the '&' at 4.
    if (text[at + 1] != '&') {
      underline_ = at;
      break;
    }
  }
}

TextSource::Char TextSource::At(std::size_t at) const {
  Char c{0, at, false, false};
  if (prefixes_ && text_[at] == '&' && at + 1 < text_.size()) {
    const char after = text_[at + 1];
    if (after == '\r' || after == '\n') {
      // The line break it stands before still breaks the line.
      c.next = at + 1;
      c.none = true;
      return c;
    }
    c.underlined = at == underline_;
    // For "&&" this lands on the second '&', which is decoded as itself, with next after both.
    ++at;
  }
  c.next = at + core::DecodeUtf8At(text_, at, c.ch);
  return c;
}

std::size_t TextSource::DecodePiece(std::size_t pos, std::size_t to, std::size_t most,
                                    std::u32string& chars, std::vector<std::size_t>& places,
                                    std::size_t& underline) const {
  chars.clear();
  places.clear();
  underline = kNone;
  while (pos < to && chars.size() < most) {
    const Char c = At(pos);
    if (!c.none) {
      if (c.underlined) underline = chars.size();
      chars.push_back(c.ch);
      // The position of the prefix, if there is one, so reading again from here still sees it.
      places.push_back(pos);
    }
    pos = c.next;
  }
  if (pos >= to || chars.size() < most) return pos;
  std::size_t cut = 0;
  // With most at 100, looks for a space from index 99 down to 75.
  for (std::size_t i = chars.size(); i > most * 3 / 4 && cut == 0; --i)
    if (chars[i - 1] == U' ') cut = i;
  if (cut == 0) {
    std::vector<char> starts;
    GraphemeStarts(chars, starts);
    // Stops above 0, so a cut piece is never empty and reading moves on.
    for (std::size_t i = chars.size() - 1; i > 0 && cut == 0; --i)
      if (starts[i]) cut = i;
  }
  // Nothing to cut when it ends in a space itself.
  if (cut == 0 || cut == chars.size()) return pos;
  const std::size_t next = places[cut];
  chars.resize(cut);
  // A mark past the cut is found again by the next piece.
  if (underline != kNone && underline >= cut) underline = kNone;
  return next;
}

}  // namespace ui
