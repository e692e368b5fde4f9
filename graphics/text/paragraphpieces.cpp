/*
 * Reads a paragraph in bounded pieces and measures a line across them. Read decodes and analyses
 * one piece, replacing the one before; MeasureLine tries WordMeasure on long lines and otherwise
 * calls Read piece by piece, so only that second path changes the current paragraph.
 */
#include "graphics/text/paragraphpieces.h"

#include "graphics/text/textsource.h"

namespace ui {

std::size_t ParagraphPieces::Read(std::size_t pos, std::size_t to, ParagraphDirection direction) {
  pos = source_.DecodePiece(pos, to, kPiece, chars_, places_, underline_);
  settings_.direction = direction;
  paragraph_.Analyse(chars_, underline_, settings_);
  return pos;
}

std::int64_t ParagraphPieces::MeasureLine(std::size_t from, std::size_t to, std::int64_t enough,
                                          bool analyse, std::vector<LinePiece>& pieces,
                                          bool& rightToLeft) {
  std::int64_t width = 0;
  // A line of one piece is analysed anyway, to be placed.
  if (!analyse && to - from > kPiece) {
    if (!words_) words_.emplace(source_, settings_, kPiece);
    if (words_->Measure(from, to, enough, pieces, rightToLeft) && pieces.size() > 1) {
      for (const LinePiece& piece : pieces)
        width += piece.width;
      return width;
    }
  }
  // Drops whatever an unused word measure put there.
  pieces.clear();
  ParagraphDirection direction = ParagraphDirection::kFromText;
  std::size_t pos = from;
  // Runs at least once, so an empty range still yields a piece. Right to left, every piece is
  // read, however wide.
  do {
    const std::size_t start = pos;
    pos = Read(pos, to, direction);
    // The first piece settles the direction from its own text, and the later ones are read in it.
    if (direction == ParagraphDirection::kFromText) {
      rightToLeft = paragraph_.Level() != 0;
      direction = rightToLeft ? ParagraphDirection::kRightToLeft : ParagraphDirection::kLeftToRight;
    }
    paragraph_.Place(0, paragraph_.Size(), false, false, 0, 0, line_);
    pieces.push_back(LinePiece{start, line_.width});
    width += line_.width;
  } while (pos < to && (rightToLeft || width <= enough));
  return width;
}

}  // namespace ui
