#pragma once
// Internal: a matched face at one size and direction, ready to measure and draw with: the
// classic desktop's metrics, whole-pixel advances and glyph indices cached by character, the
// HarfBuzz font that shapes with those advances, and the fallback faces drawn beside it.

#include <cairo.h>

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/gdi.h"
#include "graphics/text/fontmatch.h"
#include "graphics/text/shaping.h"

struct hb_font_t;

namespace ui {

class FontFace {
 public:
  struct Glyph {
    unsigned long index = 0;
    int advance = 0;
  };

  // The face for a description, shared by every description that draws alike.
  static std::shared_ptr<const FontFace> For(const LOGFONTA& logfont);

  // `em` above 0: the em height to use instead of the one the description gives this face
  // (a fallback face takes its text face's).
  FontFace(std::shared_ptr<const MatchedFace> matched, const LOGFONTA& logfont, double em = 0);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TEXTMETRICA& Metrics() const { return metrics_; }
  const Glyph& GlyphOf(char32_t ch) const {
    if (ch < ascii_.size() && asciiKnown_[ch]) return ascii_[ch];
    return LookedUp(ch);
  }
  int Advance(char32_t ch) const { return GlyphOf(ch).advance; }
  bool Has(char32_t ch) const { return GlyphOf(ch).index != 0; }
  // The ASCII characters this face draws alone (one glyph of its own, no shaping), and those
  // of them that also break lines as spaces alone would: a quick first look at a text.
  const std::bitset<128>& AsciiAlone(bool wrapping) const;
  // The whole-pixel advance of a glyph by its index, as shaping uses it.
  int GlyphAdvance(unsigned long index) const;

  // The HarfBuzz font over this face, its advances those above; null when the face cannot be
  // shaped (no font file).
  hb_font_t* ShapingFont() const;
  // The same size and direction in another face, kept with this one.
  const FontFace& Beside(const std::shared_ptr<const MatchedFace>& matched) const;
  // The face fontconfig prefers for a cluster this face lacks (every character but those that
  // draw nothing), or for an emoji cluster; this face itself when no other has it.
  const FontFace& ForCluster(std::u32string_view cluster, bool emoji) const;
  // The glyphs kept for a short run, keyed by its text and how it was shaped; null when not
  // kept yet. Keep() keeps them, up to a few thousand runs.
  const std::vector<ShapedGlyph>* Shaped(const std::u32string& key) const;
  void KeepShaped(std::u32string key, std::vector<ShapedGlyph> glyphs) const;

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
  const Glyph& LookedUp(char32_t ch) const;

  std::shared_ptr<const MatchedFace> matched_;
  LOGFONTA logfont_;
  double em_ = 0;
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
  mutable std::bitset<128> asciiAlone_[2];
  mutable bool asciiAloneKnown_ = false;
  mutable std::unordered_map<char32_t, Glyph> others_;
  mutable std::unordered_map<unsigned long, int> glyphAdvances_;
  mutable hb_font_t* shaping_ = nullptr;
  mutable bool shapingMade_ = false;
  mutable std::map<const MatchedFace*, std::unique_ptr<FontFace>> beside_;
  // Short runs as shaped in this face, glyph clusters counted from the run's start: the words
  // of a long text come back again and again.
  mutable std::unordered_map<std::u32string, std::vector<ShapedGlyph>> shaped_;
  // The face each character this face lacks is drawn in, once asked; emoji apart.
  mutable std::unordered_map<char32_t, const FontFace*> fallbacks_;
  mutable std::unordered_map<char32_t, const FontFace*> emoji_;
};

}  // namespace ui
