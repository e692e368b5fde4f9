#pragma once
// Internal: a paragraph read piece by piece, as the layout reads one of any length: each piece
// of at most a few thousand characters decoded and analysed in turn, so memory follows the
// piece, not the text. The pieces of a paragraph laid out as one line are measured first, from
// its words where they allow it (wordmeasure), else each piece analysed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/text/paragraph.h"
#include "graphics/text/wordmeasure.h"

namespace ui {

class TextSource;

class ParagraphPieces {
 public:
  // A paragraph longer than this many characters is read in pieces.
  static constexpr std::size_t kPiece = 16384;

  ParagraphPieces(const TextSource& source, const ParagraphSettings& settings)
      : source_(source), settings_(settings) {}

  // Decodes the piece that starts at byte `pos` (the paragraph ending at `to`) and analyses
  // it in `direction`; returns where the next piece starts.
  std::size_t Read(std::size_t pos, std::size_t to, ParagraphDirection direction);
  const Paragraph& Current() const { return paragraph_; }

  // The pieces of [from, to) laid out as one line, with their widths; returns the line's width.
  // Left to right, it stops after the piece that takes the width past `enough`. Measured
  // from its words unless `analyse`; once analysed, the last piece stays the current one.
  std::int64_t MeasureLine(std::size_t from, std::size_t to, std::int64_t enough, bool analyse,
                           std::vector<LinePiece>& pieces, bool& rightToLeft);

 private:
  const TextSource& source_;
  ParagraphSettings settings_;
  std::u32string chars_;
  std::vector<std::size_t> places_;
  std::size_t underline_ = Paragraph::kNone;
  Paragraph paragraph_;
  std::optional<WordMeasure> words_;
  LaidOutLine line_;
};

}  // namespace ui
