#include "graphics/text/textlayout.h"

#include <cstddef>
#include <string>

#include "graphics/gdi.h"

namespace ui {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The text with its prefix characters removed: "&&" is one '&', a single '&' goes and marks
// the next character (the first one only); a '&' at the very end stays. Copied only when
// there is a prefix to remove.
class StrippedText {
 public:
  StrippedText(std::u32string_view text, bool prefixes) : text_(text) {
    if (!prefixes || text.find(U'&') == std::u32string_view::npos) return;
    own_.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'&' && i + 1 < text.size()) {
        ++i;
        if (text[i] != U'&' && underline_ == kNone) underline_ = own_.size();
      }
      own_.push_back(text[i]);
    }
    text_ = own_;
  }
  StrippedText(const StrippedText&) = delete;
  StrippedText& operator=(const StrippedText&) = delete;

  std::u32string_view Text() const { return text_; }
  // The index of the character to underline, kNone if none.
  std::size_t Underline() const { return underline_; }

 private:
  std::u32string own_;
  std::u32string_view text_;
  std::size_t underline_ = kNone;
};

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

// Lays out ranges of the stripped text as lines, one at a time, into one reused line.
class LineWriter {
 public:
  LineWriter(const TextLayoutInput& input, const std::function<bool(const LaidOutLine&)>& sink)
      : input_(input),
        text_(input.text, (input.format & DT_NOPREFIX) == 0),
        measurer_(input),
        sink_(sink) {}

  void Run() {
    const std::u32string_view c = text_.Text();
    if ((input_.format & DT_SINGLELINE) != 0) {
      Emit(0, c.size());
      return;
    }
    // Hard lines split at CR, LF, CR LF and LF CR (a pair of different characters is one
    // break). A break at the very end starts no further line.
    std::size_t start = 0;
    for (std::size_t i = 0; i < c.size() && !stopped_; ++i) {
      if (c[i] != U'\r' && c[i] != U'\n') continue;
      const std::size_t end = i;
      if (i + 1 < c.size() && (c[i + 1] == U'\r' || c[i + 1] == U'\n') && c[i + 1] != c[i]) ++i;
      HardLine(start, end);
      start = i + 1;
    }
    if (start < c.size() && !stopped_) HardLine(start, c.size());
  }

 private:
  void HardLine(std::size_t from, std::size_t to) {
    if ((input_.format & DT_WORDBREAK) != 0)
      BreakWords(from, to);
    else
      Emit(from, to);
  }

  void Emit(std::size_t from, std::size_t to) {
    if (stopped_) return;
    const std::u32string_view c = text_.Text();
    line_.chars.clear();
    line_.underlineFrom = line_.underlineTo = 0;
    std::int64_t x = 0;
    for (std::size_t i = from; i < to; ++i) {
      std::int64_t advance = measurer_.Advance(c[i], x);
      if (input_.placeChars && !measurer_.Skipped(c[i])) line_.chars.push_back(PlacedChar{c[i], x});
      if (i == text_.Underline()) {
        line_.underlineFrom = x;
        line_.underlineTo = x + advance - 1;
      }
      x += advance;
    }
    line_.width = x;
    stopped_ = !sink_(line_);
  }

  // Breaks one hard line between words where it would pass the box's right edge.
  void BreakWords(std::size_t from, std::size_t n) {
    const std::u32string_view c = text_.Text();
    // Left-aligned lines keep the space they break at (it counts toward their width); centred
    // and right-aligned ones end before it.
    const bool keepSpace = (input_.format & (DT_CENTER | DT_RIGHT)) == 0;
    std::size_t pos = from;
    if (n == from) Emit(from, from);
    while (pos < n && !stopped_) {
      std::int64_t x = 0;
      std::size_t i = pos;
      for (; i < n; ++i) {
        std::int64_t advance = measurer_.Advance(c[i], x);
        if (x + advance > input_.boxWidth && i > pos) break;
        x += advance;
      }
      if (i == n) {
        Emit(pos, n);
        break;
      }
      // Back up to the last word end that fits: the first space after a word.
      std::size_t space = n;
      for (std::size_t k = i; k > pos; --k) {
        if (c[k] == U' ' && c[k - 1] != U' ') {
          space = k;
          break;
        }
      }
      if (space == n) {
        // A word longer than the box stands alone and overflows.
        space = i;
        while (space < n && c[space] != U' ')
          ++space;
        if (space == n) {
          Emit(pos, n);
          break;
        }
      }
      Emit(pos, keepSpace ? space + 1 : space);
      pos = space + 1;  // exactly one space is swallowed
    }
  }

  const TextLayoutInput& input_;
  StrippedText text_;
  Measurer measurer_;
  const std::function<bool(const LaidOutLine&)>& sink_;
  LaidOutLine line_;
  bool stopped_ = false;
};

}  // namespace

void LayOutText(const TextLayoutInput& input, const std::function<bool(const LaidOutLine&)>& line) {
  LineWriter(input, line).Run();
}

std::vector<LaidOutLine> LayOutText(const TextLayoutInput& input) {
  std::vector<LaidOutLine> lines;
  LayOutText(input, [&lines](const LaidOutLine& line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

}  // namespace ui
