#include "graphics/text/textlayout.h"

#include <bitset>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "graphics/gdi.h"
#include "graphics/text/charclass.h"
#include "graphics/text/fontface.h"
#include "graphics/text/paragraph.h"
#include "graphics/text/paragraphlines.h"
#include "graphics/text/paragraphpieces.h"
#include "graphics/text/plainascii.h"
#include "graphics/text/textsource.h"

namespace ui {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::int64_t kEverywhere = std::numeric_limits<std::int64_t>::max();

bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

class LineWriter {
 public:
  LineWriter(const TextLayoutInput& input, const std::function<bool(const LaidOutLine&)>& sink)
      : input_(input),
        source_(input.text, (input.format & DT_NOPREFIX) == 0),
        sink_(sink),
        wrap_((input.format & DT_WORDBREAK) != 0 && (input.format & DT_SINGLELINE) == 0),
        expandTabs_((input.format & DT_EXPANDTABS) != 0 && input.tabWidth > 0) {
    if (input.face != nullptr) {
      asciiAlone_ = input.face->AsciiAlone(wrap_);
    } else {
      for (char32_t ch = 0; ch < 128; ++ch)
        asciiAlone_[ch] = Alone(ch) && !(wrap_ && BreaksBeyondSpaces(ch));
    }
    // A prefix character is looked at with what follows it.
    if (source_.Prefixes()) asciiAlone_['&'] = false;
    plain_.emplace(asciiAlone_, input.face);
    ParagraphSettings settings;
    settings.face = input.face;
    settings.advance = &input.advance;
    settings.expandTabs = expandTabs_;
    settings.tabWidth = input.tabWidth;
    settings.breakLines = wrap_;
    pieces_.emplace(source_, settings);
  }

  void Run() {
    const std::string_view bytes = source_.Bytes();
    if ((input_.format & DT_SINGLELINE) != 0) {
      LayOutParagraph(0, bytes.size());
      return;
    }
    // Hard lines split at CR, LF, CR LF and LF CR (a pair of different characters is one
    // break). A break at the very end starts no further line.
    std::size_t start = 0;
    LineBreakFinder breaks(bytes);
    for (std::size_t i = breaks.From(0); i < bytes.size() && !stopped_; i = breaks.From(i + 1)) {
      const std::size_t end = i;
      if (i + 1 < bytes.size() && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n') &&
          bytes[i + 1] != bytes[i])
        ++i;
      LayOutParagraph(start, end);
      start = i + 1;
    }
    if (start < bytes.size() && !stopped_) LayOutParagraph(start, bytes.size());
  }

 private:
  // One glyph of the text's face, as it has always been drawn.
  bool Alone(char32_t ch) const {
    if (IsControl(ch)) return true;
    return DrawsAlone(ch) && (input_.face == nullptr || input_.face->Has(ch));
  }

  int Advance(char32_t ch, std::int64_t x) const {
    if (ch == U'\t' && expandTabs_) return static_cast<int>(input_.tabWidth - x % input_.tabWidth);
    return input_.face != nullptr ? input_.face->Advance(ch) : input_.advance(ch);
  }

  bool Simple(std::size_t from, std::size_t to) {
    const std::string_view bytes = source_.Bytes();
    for (std::size_t p = from; p < to;) {
      p = plain_->AloneUntil(bytes, p, to);
      if (p >= to) break;
      const TextSource::Char c = source_.At(p);
      p = c.next;
      if (c.none) continue;
      if (!Alone(c.ch) || (wrap_ && BreaksBeyondSpaces(c.ch))) return false;
    }
    return true;
  }

  void LayOutParagraph(std::size_t from, std::size_t to) {
    if (stopped_) return;
    if (!Simple(from, to))
      Complex(from, to);
    else if (wrap_)
      SimpleWrap(from, to);
    else
      SimpleLine(from, to);
  }

  // Places [from, to) of a simple paragraph from x = 0; glyphs only along [visibleFrom,
  // visibleTo], stopping past it. Returns the width, unless it stopped early.
  std::int64_t PlaceSimple(std::size_t from, std::size_t to, bool place, std::int64_t visibleFrom,
                           std::int64_t visibleTo) {
    line_.glyphs.clear();
    line_.chars.clear();
    line_.clusters.clear();
    line_.underlineFrom = line_.underlineTo = 0;
    std::int64_t x = 0;
    std::uint32_t count = 0;
    std::size_t p = from;
    // What lies before the visible stretch is only added up.
    if (place && !input_.keepChars) p = plain_->Skip(source_.Bytes(), from, to, visibleFrom, x);
    for (; p < to; ++count) {
      const TextSource::Char c = Next(p);
      p = c.next;
      if (c.none) continue;
      const bool tab = c.ch == U'\t' && expandTabs_;
      if (input_.keepChars && !tab) line_.chars.push_back(c.ch);
      std::int64_t advance;
      std::uint32_t index = static_cast<std::uint32_t>(c.ch);
      if (tab) {
        advance = Advance(c.ch, x);
      } else if (input_.face != nullptr) {
        const FontFace::Glyph& g = input_.face->GlyphOf(c.ch);
        advance = g.advance;
        index = static_cast<std::uint32_t>(g.index);
      } else {
        advance = input_.advance(c.ch);
      }
      if (c.underlined) {
        line_.underlineFrom = x;
        line_.underlineTo = x + advance - 1;
      }
      if (place && !tab && x + advance >= visibleFrom) {
        if (x > visibleTo && !input_.keepChars) return x;
        line_.glyphs.push_back(
            PlacedGlyph{input_.face, index, static_cast<std::int32_t>(advance), 0, 0, x});
        if (input_.keepChars) line_.clusters.push_back(count);
      }
      x += advance;
    }
    return x;
  }

  void Emit() { stopped_ = stopped_ || !sink_(line_); }

  void SimpleLine(std::size_t from, std::size_t to) {
    const bool place = input_.placeChars;
    if (!place && !input_.keepChars) {
      line_.glyphs.clear();
      line_.width = MeasureSimple(from, to);
    } else if (!place || !input_.visible) {
      line_.width = PlaceSimple(from, to, place, -kEverywhere, kEverywhere);
    } else if (input_.leftAligned) {
      // Where the line goes does not follow from its width: it is placed only as far as it
      // shows, and its width counts that far.
      const auto [visibleFrom, visibleTo] = input_.visible(0);
      line_.width = PlaceSimple(from, to, true, visibleFrom, visibleTo);
    } else {
      // Measured whole first: where the line goes, and so which of it shows, follows from
      // its width.
      const std::int64_t width = MeasureSimple(from, to);
      const auto [visibleFrom, visibleTo] = input_.visible(width);
      PlaceSimple(from, to, true, visibleFrom, visibleTo);
      line_.width = width;
    }
    Emit();
  }

  // The width of [from, to) of a simple paragraph, plain ASCII added up as it is read.
  std::int64_t MeasureSimple(std::size_t from, std::size_t to) {
    const std::string_view bytes = source_.Bytes();
    std::int64_t x = 0;
    for (std::size_t p = from; p < to;) {
      p = plain_->Measure(bytes, p, to, x);
      if (p >= to) break;
      const auto b = static_cast<unsigned char>(bytes[p]);
      if (b < 0x80 && b != '&' && b != '\t') {
        x += input_.face != nullptr ? input_.face->GlyphOf(b).advance : input_.advance(b);
        ++p;
        continue;
      }
      const TextSource::Char c = source_.At(p);
      p = c.next;
      if (!c.none) x += Advance(c.ch, x);
    }
    return x;
  }

  void EmitSimple(std::size_t from, std::size_t to) {
    line_.width = PlaceSimple(from, to, input_.placeChars, -kEverywhere, kEverywhere);
    Emit();
  }

  // Breaks a simple paragraph between words where it would pass the box's right edge: after
  // a space, the classic way, or between characters inside a word wider than the box.
  void SimpleWrap(std::size_t from, std::size_t to) {
    // Left-aligned lines keep the space they break at (it counts toward their width); centred
    // and right-aligned ones end before it.
    const bool keepSpace = (input_.format & (DT_CENTER | DT_RIGHT)) == 0;
    if (from == to) EmitSimple(from, from);
    std::size_t pos = from;
    while (pos < to && !stopped_) {
      std::int64_t x = 0;
      // The last word end that fits (the first space after a word), and the last place after
      // a hyphen or a slash inside a word, which the line-breaking rules break at too.
      std::size_t i = pos, space = kNone, after = kNone;
      char32_t before = 0, last = 0;
      TextSource::Char c{};
      for (; i < to; i = c.next) {
        c = Next(i);
        if (c.none) continue;
        if (i > pos && BreaksAfter(before, last, c.ch)) after = i;
        const std::int64_t advance = Advance(c.ch, x);
        if (x + advance > input_.boxWidth && i > pos) break;
        if (c.ch == U' ' && last != U' ' && i > pos) space = i;
        before = last;
        last = c.ch;
        x += advance;
      }
      if (i >= to) {
        EmitSimple(pos, to);
        break;
      }
      if (c.ch == U' ' && last != U' ') space = i;  // the space that does not fit ends the word
      if (after != kNone && (space == kNone || after > space)) {
        EmitSimple(pos, after);
        pos = after;
      } else if (space != kNone) {
        const std::size_t next = Next(space).next;
        EmitSimple(pos, keepSpace ? next : space);
        pos = next;  // exactly one space is swallowed
      } else {
        // A word wider than the box breaks between its characters.
        EmitSimple(pos, i);
        pos = i;
      }
    }
  }

  // A break before `ch` after a hyphen, slash or bar that follows a letter, unless a digit
  // follows (as in "1-2"): what the line-breaking rules allow in plain text beyond spaces.
  static bool BreaksAfter(char32_t before, char32_t last, char32_t ch) {
    if (last != U'-' && last != U'/' && last != U'|') return false;
    if (before == 0 || before == U' ' || ch == U' ') return false;
    return !(ch >= U'0' && ch <= U'9');
  }

  TextSource::Char Next(std::size_t at) const { return source_.Plain(at); }

  void EmitComplex(std::size_t from, std::size_t to) {
    pieces_->Current().Place(from, to, input_.placeChars, input_.keepChars, -kEverywhere,
                             kEverywhere, line_);
    Emit();
  }

  void Complex(std::size_t from, std::size_t to) {
    ParagraphDirection direction = ParagraphDirection::kFromText;
    if (wrap_) {
      std::size_t pos = from;
      do {
        pos = pieces_->Read(pos, to, direction);
        direction = pieces_->Current().Level() != 0 ? ParagraphDirection::kRightToLeft
                                                    : ParagraphDirection::kLeftToRight;
        BreakComplex();
      } while (pos < to && !stopped_);
      return;
    }
    ComplexLine(from, to);
  }

  void BreakComplex() {
    const bool keepSpace = (input_.format & (DT_CENTER | DT_RIGHT)) == 0;
    BreakIntoLines(pieces_->Current(), input_.boxWidth, keepSpace,
                   [this](std::size_t from, std::size_t to) {
                     EmitComplex(from, to);
                     return !stopped_;
                   });
  }

  // A paragraph laid out as one line: measured piece by piece, then only the pieces that can
  // show are placed, each where the paragraph's direction puts it. A left-aligned line
  // running left to right is measured only as far as it shows.
  void ComplexLine(std::size_t from, std::size_t to) {
    std::vector<LinePiece> pieces;
    bool rightToLeft = false;
    const std::int64_t shows =
        input_.leftAligned && input_.placeChars && input_.visible && !input_.keepChars
            ? input_.visible(0).second
            : kEverywhere;
    const std::int64_t width =
        pieces_->MeasureLine(from, to, shows, input_.keepChars, pieces, rightToLeft);
    const Paragraph& paragraph = pieces_->Current();
    if (pieces.size() == 1 || !input_.placeChars) {
      if (pieces.size() > 1) {
        line_.glyphs.clear();
        line_.chars.clear();
        line_.underlineFrom = line_.underlineTo = 0;
      } else {
        auto [visibleFrom, visibleTo] = input_.visible && input_.placeChars
                                            ? input_.visible(width)
                                            : std::pair{-kEverywhere, kEverywhere};
        paragraph.Place(0, paragraph.Size(), input_.placeChars, input_.keepChars, visibleFrom,
                        visibleTo, line_);
      }
      line_.width = width;
      Emit();
      return;
    }
    const auto [visibleFrom, visibleTo] =
        input_.visible ? input_.visible(width) : std::pair{-kEverywhere, kEverywhere};
    LaidOutLine whole;
    std::int64_t before = 0;  // the pieces before this one, in logical order
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const std::int64_t pieceWidth = pieces[k].width;
      const std::int64_t left = rightToLeft ? width - before - pieceWidth : before;
      before += pieceWidth;
      if (!input_.keepChars && (left + pieceWidth < visibleFrom || left > visibleTo)) continue;
      pieces_->Read(
          pieces[k].start, to,
          rightToLeft ? ParagraphDirection::kRightToLeft : ParagraphDirection::kLeftToRight);
      // Everywhere stays everywhere: taking the piece's place from it would overflow.
      const bool all = !input_.visible;
      paragraph.Place(0, paragraph.Size(), true, input_.keepChars,
                      all ? -kEverywhere : visibleFrom - left, all ? kEverywhere : visibleTo - left,
                      line_);
      for (PlacedGlyph g : line_.glyphs) {
        g.offset += left;
        whole.glyphs.push_back(g);
      }
      whole.chars += line_.chars;
      if (line_.underlineTo > line_.underlineFrom) {
        whole.underlineFrom = line_.underlineFrom + left;
        whole.underlineTo = line_.underlineTo + left;
      }
    }
    whole.width = width;
    line_ = std::move(whole);
    Emit();
  }

  const TextLayoutInput& input_;
  TextSource source_;
  const std::function<bool(const LaidOutLine&)>& sink_;
  bool wrap_;
  bool expandTabs_;
  std::bitset<128> asciiAlone_;
  std::optional<PlainAscii> plain_;
  std::optional<ParagraphPieces> pieces_;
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
