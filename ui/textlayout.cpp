#include "ui/textlayout.h"

#include <cstddef>

#include "ui/gdi.h"

namespace ui {

namespace {

struct Char {
  char32_t ch;
  bool underline;
};

// Removes the prefix characters: "&&" is one '&', a single '&' goes and marks the next
// character (the first one only); a '&' at the very end stays.
std::vector<Char> StripPrefixes(std::u32string_view text, bool prefixes) {
  std::vector<Char> out;
  out.reserve(text.size());
  bool marked = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == U'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] == U'&') {
        out.push_back(Char{U'&', false});
      } else {
        out.push_back(Char{text[i], !marked});
        marked = true;
      }
      continue;
    }
    out.push_back(Char{text[i], false});
  }
  return out;
}

// Splits at CR, LF, CR LF and LF CR (a pair of different characters is one break). A break at
// the very end starts no further line.
std::vector<std::vector<Char>> HardLines(std::vector<Char> chars) {
  std::vector<std::vector<Char>> lines;
  std::vector<Char> line;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].ch;
    if (c != U'\r' && c != U'\n') {
      line.push_back(chars[i]);
      continue;
    }
    if (i + 1 < chars.size()) {
      char32_t next = chars[i + 1].ch;
      if ((next == U'\r' || next == U'\n') && next != c) ++i;
    }
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

class Measurer {
 public:
  explicit Measurer(const TextLayoutInput& input)
      : input_(input), expandTabs_((input.format & DT_EXPANDTABS) != 0 && input.tabWidth > 0) {}

  // The advance of c at x along the line: a tab moves to the next tab stop.
  std::int64_t Advance(char32_t c, std::int64_t x) const {
    if (c == U'\t' && expandTabs_) return input_.tabWidth - x % input_.tabWidth;
    return input_.advance(c);
  }
  bool Skipped(char32_t c) const { return c == U'\t' && expandTabs_; }

 private:
  const TextLayoutInput& input_;
  bool expandTabs_;
};

void Emit(const std::vector<Char>& chars, std::size_t from, std::size_t to, const Measurer& m,
          std::vector<LaidOutLine>& out) {
  LaidOutLine line;
  std::int64_t x = 0;
  for (std::size_t i = from; i < to; ++i) {
    std::int64_t advance = m.Advance(chars[i].ch, x);
    if (!m.Skipped(chars[i].ch)) line.chars.push_back(PlacedChar{chars[i].ch, x});
    if (chars[i].underline) {
      line.underlineFrom = x;
      line.underlineTo = x + advance - 1;
    }
    x += advance;
  }
  line.width = x;
  out.push_back(std::move(line));
}

// Breaks one hard line between words where it would pass the box's right edge.
void BreakWords(const std::vector<Char>& c, const TextLayoutInput& input, const Measurer& m,
                std::vector<LaidOutLine>& out) {
  const std::size_t n = c.size();
  // Left-aligned lines keep the space they break at (it counts toward their width); centred
  // and right-aligned ones end before it.
  const bool keepSpace = (input.format & (DT_CENTER | DT_RIGHT)) == 0;
  std::size_t pos = 0;
  if (n == 0) Emit(c, 0, 0, m, out);
  while (pos < n) {
    std::int64_t x = 0;
    std::size_t i = pos;
    for (; i < n; ++i) {
      std::int64_t advance = m.Advance(c[i].ch, x);
      if (x + advance > input.boxWidth && i > pos) break;
      x += advance;
    }
    if (i == n) {
      Emit(c, pos, n, m, out);
      break;
    }
    // Back up to the last word end that fits: the first space after a word.
    std::size_t space = n;
    for (std::size_t k = i; k > pos; --k) {
      if (c[k].ch == U' ' && c[k - 1].ch != U' ') {
        space = k;
        break;
      }
    }
    if (space == n) {
      // A word longer than the box stands alone and overflows.
      space = i;
      while (space < n && c[space].ch != U' ')
        ++space;
      if (space == n) {
        Emit(c, pos, n, m, out);
        break;
      }
    }
    Emit(c, pos, keepSpace ? space + 1 : space, m, out);
    pos = space + 1;  // exactly one space is swallowed
  }
}

}  // namespace

std::vector<LaidOutLine> LayOutText(const TextLayoutInput& input) {
  std::vector<Char> chars = StripPrefixes(input.text, (input.format & DT_NOPREFIX) == 0);
  Measurer m(input);
  std::vector<LaidOutLine> out;
  if ((input.format & DT_SINGLELINE) != 0) {
    Emit(chars, 0, chars.size(), m, out);
    return out;
  }
  bool wordBreak = (input.format & DT_WORDBREAK) != 0;
  for (const std::vector<Char>& line : HardLines(std::move(chars))) {
    if (wordBreak)
      BreakWords(line, input, m, out);
    else
      Emit(line, 0, line.size(), m, out);
  }
  return out;
}

}  // namespace ui
