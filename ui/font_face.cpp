/*
 * Every metric is whole-number arithmetic on the requested height, so name and weight change
 * nothing here.
 */
#include "ui/font_face.h"

namespace ui {

std::shared_ptr<const FontFace> FontFace::For(const LOGFONTA& logfont) {
  auto face = std::make_shared<FontFace>();
  // Height -11 gives em 11, descent 3, height 14, average width 6.
  int em = logfont.lfHeight < 0 ? -logfont.lfHeight : (logfont.lfHeight * 17 + 10) / 20;
  face->metrics_.tmAscent = em;
  face->metrics_.tmDescent = (em + 4) / 5;
  face->metrics_.tmHeight = face->metrics_.tmAscent + face->metrics_.tmDescent;
  face->metrics_.tmAveCharWidth = (em + 1) / 2;
  return face;
}

int FontFace::Advance(char32_t) const {
  return metrics_.tmAveCharWidth;
}

}  // namespace ui
