#pragma once
// Internal: the width of a long paragraph laid out as one line, found from its words instead
// of by analysing and shaping all of it. The layout cuts such a paragraph into pieces and
// lays each out alone; this gives the same pieces and the same widths, each distinct word laid
// out once as the layout lays it out between two spaces, and each gap between words (spaces,
// and the punctuation of sentences) once for what lies on either side of it. That holds only
// where words cannot change one another, so only such text is measured this way: words of
// letters of any script and either direction (with their marks and joiners), each starting
// with a letter of its own script, between spaces and , . : ; ! ? ' " -, and no word drawn in
// the spaces' face as one shaped run with them. Anything else (digits, brackets, symbols) the
// caller lays out piece by piece as before.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/text/paragraph.h"

namespace ui {

class FontFace;
class TextSource;

struct LinePiece {
  std::size_t start;  // byte
  std::int64_t width;
};

class WordMeasure {
 public:
  // `pieceChars`: the most characters a piece holds; a longer paragraph is cut after the last
  // space in the last quarter of it.
  WordMeasure(const TextSource& source, const ParagraphSettings& settings, std::size_t pieceChars);

  // The pieces of [from, to) with their widths, and the paragraph's direction (from its first
  // letter); false, leaving pieces empty, for text this cannot measure. Left to right, it
  // stops after the piece that takes the width past `enough`.
  bool Measure(std::size_t from, std::size_t to, std::int64_t enough,
               std::vector<LinePiece>& pieces, bool& rightToLeft);

 private:
  enum Direction : std::uint8_t { kNone, kLeft, kRight };
  struct Word {
    std::size_t chars = 0;
    std::int64_t width = 0;  // with a space either side
    char32_t first = 0, last = 0;
    Direction firstDirection = kNone, lastDirection = kNone;
    std::string_view text;            // its first copy in the text
    const void* endScript = nullptr;  // the script what follows it takes
  };
  struct Token {
    std::size_t at, bytes, chars;
    const Word* word;    // null: spaces and punctuation between words (a gap)
    std::int64_t width;  // with what is next to it; a gap's once a word follows it
    bool punctuation;    // a gap of more than spaces
  };

  // The word at bytes [at, at + size): null when this cannot measure it.
  const Word* Find(std::size_t at, std::size_t size);
  // Lays the word out with a space before and after it or not; false when it is not one
  // this may measure.
  bool LayOut(std::string_view bytes, bool spaceBefore, bool spaceAfter, Word& word);
  std::optional<std::int64_t> EdgeWidth(const Token& token, bool spaceBefore, bool spaceAfter);
  // The width of `count` spaces after the character `before` and before `after` (0: the
  // piece's edge), whose directions are given.
  std::int64_t Spaces(std::size_t count, char32_t before, Direction beforeDirection, char32_t after,
                      Direction afterDirection);
  std::int64_t SpacesBetween(std::size_t count, const Word* before, const Word* after);
  // The width of the gap between two words (null: the piece's edge); none when this cannot
  // measure it.
  // (Most gaps are spaces, looked up without a call.)
  std::optional<std::int64_t> GapBetween(const Token& gap, const Word* before, const Word* after) {
    if (!gap.punctuation) return SpacesBetween(gap.chars, before, after);
    return Punctuation(gap, before, after);
  }
  std::optional<std::int64_t> Punctuation(const Token& gap, const Word* before, const Word* after);
  // The width of the piece of tokens_[0, count).
  std::optional<std::int64_t> PieceWidth(std::size_t count);
  // Cuts the piece of tokens_[0, size) after its last space (cutting a gap in two if need
  // be): its tokens before the cut, and their characters; false when the layout would cut it
  // elsewhere.
  bool CutAfterLastSpace(std::size_t& size, std::size_t& cut, std::size_t& chars);
  static bool Fail(std::vector<LinePiece>& pieces);

  const TextSource& source_;
  ParagraphSettings settings_;
  std::size_t pieceChars_;
  const FontFace* spaceFace_ = nullptr;
  std::unordered_map<std::string_view, Word> words_;
  std::size_t occurrences_ = 0;
  std::unordered_map<std::uint64_t, std::int64_t> spaces_;
  std::unordered_map<std::string, std::optional<std::int64_t>> punctuation_;
  struct Recent {
    std::uint64_t key = 0;
    std::size_t count = 0;  // none: no run of spaces has no space
    std::int64_t width = 0;
  };
  std::array<Recent, 1024> recentSpaces_{};
  std::vector<Token> tokens_;
  std::int8_t spaceLevels_[3][3] = {};  // by the directions either side; -1 until known
  std::u32string chars_;
  Paragraph paragraph_;
  LaidOutLine line_;
};

}  // namespace ui
