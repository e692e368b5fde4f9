#pragma once
// Internal: a matched face at one size and direction, ready to measure and draw with: the
// classic desktop's metrics, whole-pixel advances and glyph indices cached by character.

#include <cairo.h>

#include <array>
#include <bitset>
#include <memory>
#include <unordered_map>

#include "graphics/gdi.h"
#include "graphics/text/fontmatch.h"

namespace ui {

class FontFace {
 public:
  struct Glyph {
    unsigned long index = 0;
    int advance = 0;
  };

  // The face for a description, shared by every description that draws alike.
  static std::shared_ptr<const FontFace> For(const LOGFONTA& logfont);

  FontFace(std::shared_ptr<const MatchedFace> matched, const LOGFONTA& logfont);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TEXTMETRICA& Metrics() const { return metrics_; }
  const Glyph& GlyphOf(char32_t ch) const;
  int Advance(char32_t ch) const { return GlyphOf(ch).advance; }

  // Drawing: the scaled font in the text's own direction, the direction's unit vector along
  // the baseline and the one down across it (y downward).
  cairo_scaled_font_t* ScaledFont() const { return drawn_; }
  bool Rotated() const { return drawn_ != upright_; }
  double AlongX() const { return cos_; }
  double AlongY() const { return -sin_; }
  double DownX() const { return sin_; }
  double DownY() const { return cos_; }

  bool Underline() const { return underline_; }
  bool StrikeOut() const { return strikeOut_; }
  // Offsets below the baseline (negative: above) and thickness of the two lines, in pixels.
  int UnderlineOffset() const { return underlineOffset_; }
  int UnderlineThickness() const { return underlineThickness_; }
  int StrikeOutOffset() const { return strikeOutOffset_; }
  int StrikeOutThickness() const { return strikeOutThickness_; }

  const MatchedFace& Matched() const { return *matched_; }

 private:
  Glyph Lookup(char32_t ch) const;

  std::shared_ptr<const MatchedFace> matched_;
  cairo_scaled_font_t* upright_ = nullptr;
  cairo_scaled_font_t* drawn_ = nullptr;  // upright_ unless rotated
  TEXTMETRICA metrics_;
  double cos_ = 1.0;
  double sin_ = 0.0;
  bool underline_ = false;
  bool strikeOut_ = false;
  int underlineOffset_ = 1;
  int underlineThickness_ = 1;
  int strikeOutOffset_ = -3;
  int strikeOutThickness_ = 1;
  // Looked up when first asked for: a face made only to measure one caption loads a few
  // glyphs, not the whole ASCII range.
  mutable std::array<Glyph, 128> ascii_;
  mutable std::bitset<128> asciiKnown_;
  mutable std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace ui
