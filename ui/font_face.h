#pragma once
// Internal: a matched, sized font ready to measure and draw with: cairo scaled font, the
// classic desktop's metrics, and a cache of glyphs by character.

#include <memory>

#include "ui/gdi.h"

namespace ui {

class FontFace {
 public:
  // The face for a description, shared by every description that draws alike.
  static std::shared_ptr<const FontFace> For(const LOGFONTA& logfont);

  const TEXTMETRICA& Metrics() const { return metrics_; }
  int Advance(char32_t ch) const;

 private:
  TEXTMETRICA metrics_;
};

}  // namespace ui
