/*
 * Turns a font description and its matched face into sizes, cairo fonts and glyph numbers that
 * text can be measured and drawn with. The constructor settles the em height, the metrics and one
 * or two scaled fonts; glyphs, the shaping font and fallback faces are filled in later by const
 * methods writing to mutable caches. Those caches take no lock, so a face must not be used from
 * two threads at once. Measuring goes through the upright font even for rotated text. Fallback
 * faces belong to the face that asked for them and die with it.
 */
#include "graphics/text/fontface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "core/sysutils.h"
#include "core/utf8.h"
#include "graphics/text/charclass.h"
#include "graphics/text/facematcher.h"
#include "graphics/text/harfbuzz.h"

namespace ui {

namespace {

// Faces kept ready beyond the fonts that use them: rotating a caption to and fro reuses them.
constexpr std::size_t kCacheLimit = 256;

// Past this em height glyph images would take more memory than any screen shows.
constexpr double kLargestEm = 4096.0;

// Font units to the nearest whole pixel: 1900 units at em 16 with 2048 units per em is 14.84, so
// 15.
int Scale(double units, double em, int unitsPerEm) {
  return static_cast<int>(std::lround(units * em / unitsPerEm));
}

// The em height in pixels: a negative height is the em itself, a positive one the cell
// (ascent plus descent).
double EmHeight(const LOGFONTA& logfont, const FaceUnits& units) {
  if (logfont.lfHeight < 0) return -static_cast<double>(logfont.lfHeight);
  if (logfont.lfHeight == 0) return 11.0;  // the class library's default, 8 points
  int cell = units.winAscent + units.winDescent;
  // The em whose cell fills the height: for height 16, ascent 1900, descent 500 and 2048 units per
  // em, 16 * 2048 / 2400 gives 13.65.
  return cell > 0 ? static_cast<double>(logfont.lfHeight) * units.unitsPerEm / cell
                  : logfont.lfHeight;
}

// The caller owns the returned font and must destroy it. The angle is in radians.
cairo_scaled_font_t* MakeScaledFont(cairo_font_face_t* face, double em, double angle) {
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, em, em);
  if (angle != 0.0) cairo_matrix_rotate(&font, -angle);  // counter-clockwise on screen
  cairo_matrix_t device;
  cairo_matrix_init_identity(&device);
  cairo_font_options_t* options = cairo_font_options_create();
  // Whole-pixel advances, as the classic desktop lays text out.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font, &device, options);
  cairo_font_options_destroy(options);
  return scaled;
}

}  // namespace

std::shared_ptr<const FontFace> FontFace::For(const LOGFONTA& logfont) {
  // The name may fill the whole array without a terminator, hence strnlen. Lower case lets
  // spellings that differ only in case share a face.
  std::string name = core::LowerCase(
      std::string_view(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE)));
  using Key = std::tuple<std::string, int, int, int, int, int, int, int, int>;
  // Whatever the constructor or the matching reads from the description has to be in the key; a
  // field left out would hand one description the face made for another.
  Key key{std::move(name),
          logfont.lfHeight,
          logfont.lfEscapement,
          logfont.lfWeight,
          logfont.lfItalic,
          logfont.lfUnderline,
          logfont.lfStrikeOut,
          logfont.lfPitchAndFamily & 0x3,
          logfont.lfOutPrecision == OUT_TT_ONLY_PRECIS};
  static std::map<Key, std::shared_ptr<const FontFace>> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // The limit is soft: faces still held elsewhere stay, so the cache can grow past it.
  if (cache.size() >= kCacheLimit) {
    // Let go of the faces that only the cache still holds.
    std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
  }
  auto face = std::make_shared<const FontFace>(MatchFace(logfont), logfont);
  cache.emplace(std::move(key), face);
  return face;
}

FontFace::FontFace(std::shared_ptr<const MatchedFace> matched, const LOGFONTA& logfont,
                   double emHeight)
    : matched_(std::move(matched)), logfont_(logfont) {
  const FaceUnits& u = matched_->Units();
  double em = std::clamp(emHeight > 0 ? emHeight : EmHeight(logfont, u), 1.0, kLargestEm);
  em_ = em;
  int ascent = Scale(u.winAscent, em, u.unitsPerEm);
  int descent = Scale(u.winDescent, em, u.unitsPerEm);
  // The descent takes what the ascent leaves, so the cell is exactly the height asked for. Scaled
  // by itself it could miss, above all in a fallback face whose em came from another face.
  if (logfont.lfHeight > 0) descent = logfont.lfHeight - ascent;
  metrics_.tmAscent = ascent;
  metrics_.tmDescent = descent;
  metrics_.tmHeight = ascent + descent;
  metrics_.tmInternalLeading = metrics_.tmHeight - static_cast<int>(std::lround(em));
  // Only line spacing beyond the cell counts; a face whose own spacing is tighter gets 0, not a
  // negative leading.
  int external = u.hheaAscender + u.hheaDescender + u.lineGap - (u.winAscent + u.winDescent);
  metrics_.tmExternalLeading = external > 0 ? Scale(external, em, u.unitsPerEm) : 0;
  metrics_.tmAveCharWidth = std::max(1, Scale(u.averageWidth, em, u.unitsPerEm));
  metrics_.tmMaxCharWidth = std::max(1, Scale(u.maxAdvance, em, u.unitsPerEm));
  metrics_.tmWeight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : logfont.lfWeight;

  underline_ = logfont.lfUnderline != 0;
  strikeOut_ = logfont.lfStrikeOut != 0;
  underlineThickness_ = std::max(1, Scale(u.underlineThickness, em, u.unitsPerEm));
  // Font positions count upward from the baseline and these offsets downward, hence the sign. At
  // least 1 keeps the underline off the baseline.
  underlineOffset_ = std::max(1, Scale(-u.underlinePosition, em, u.unitsPerEm));
  strikeOutThickness_ = std::max(1, Scale(u.strikeoutSize, em, u.unitsPerEm));
  strikeOutOffset_ = -Scale(u.strikeoutPosition, em, u.unitsPerEm);

  upright_ = MakeScaledFont(matched_->CairoFace(), em, 0.0);
  drawn_ = upright_;
  // Escapement is in tenths of a degree: 900 is a quarter turn, and 3600 leaves 0 and needs no
  // second font.
  int tenths = logfont.lfEscapement % 3600;
  if (tenths != 0) {
    double angle = tenths * std::numbers::pi / 1800.0;
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
    drawn_ = MakeScaledFont(matched_->CairoFace(), em, angle);
  }
}

FontFace::~FontFace() {
  if (shaping_ != nullptr) LoadHarfBuzz()->hb_font_destroy(shaping_);
  // Unrotated, both pointers share one reference, which must be dropped only once.
  if (drawn_ != upright_) cairo_scaled_font_destroy(drawn_);
  cairo_scaled_font_destroy(upright_);
}

// On failure the glyph stays at index 0, which Has() reads as missing. The upright font is used
// because a rotated one reports its advance turned too: near 0 across at 90 degrees.
FontFace::Glyph FontFace::Lookup(char32_t ch) const {
  Glyph glyph;
  char utf8[4];
  int length = core::EncodeUtf8(ch, utf8);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(upright_, 0, 0, utf8, length, &glyphs, &count, nullptr,
                                       nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0) {
    glyph.index = glyphs[0].index;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(upright_, glyphs, 1, &extents);
    glyph.advance = static_cast<int>(std::lround(extents.x_advance));
  }
  cairo_glyph_free(glyphs);
  return glyph;
}

// The references stay good for the face's life: nothing is erased from others_, and an
// unordered_map does not move its elements when it grows.
const FontFace::Glyph& FontFace::LookedUp(char32_t ch) const {
  if (ch < ascii_.size()) {
    if (!asciiKnown_[ch]) {
      ascii_[ch] = Lookup(ch);
      asciiKnown_[ch] = true;
    }
    return ascii_[ch];
  }
  auto it = others_.find(ch);
  if (it == others_.end()) it = others_.emplace(ch, Lookup(ch)).first;
  return it->second;
}

}  // namespace ui

namespace ui {

// Both sets are made on the first call, whichever is asked for. Control characters count as alone
// without a glyph lookup.
const std::bitset<128>& FontFace::AsciiAlone(bool wrapping) const {
  if (!asciiAloneKnown_) {
    asciiAloneKnown_ = true;
    for (char32_t ch = 0; ch < 128; ++ch) {
      const bool alone = ch < 0x20 || ch == 0x7F || (DrawsAlone(ch) && Has(ch));
      asciiAlone_[0][ch] = alone;
      asciiAlone_[1][ch] = alone && !BreaksBeyondSpaces(ch);
    }
  }
  return asciiAlone_[wrapping ? 1 : 0];
}

int FontFace::GlyphAdvance(unsigned long index) const {
  auto it = glyphAdvances_.find(index);
  if (it != glyphAdvances_.end()) return it->second;
  cairo_glyph_t glyph{index, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(upright_, &glyph, 1, &extents);
  const int advance = static_cast<int>(std::lround(extents.x_advance));
  glyphAdvances_.emplace(index, advance);
  return advance;
}

namespace {

// Whole-pixel advances, in HarfBuzz's units of 1/64 pixel: shaped text steps as the classic
// desktop's does, and a shaped run of plain letters measures what it always measured.
hb_position_t WholePixelAdvance(hb_font_t*, void* face, hb_codepoint_t glyph, void*) {
  // 7 pixels become 448. The factor must match the scale set in ShapingFont().
  return static_cast<const FontFace*>(face)->GlyphAdvance(glyph) * 64;
}

hb_font_funcs_t* WholePixelFuncs(const HarfBuzz& hb) {
  static hb_font_funcs_t* funcs = [&hb] {
    hb_font_funcs_t* f = hb.hb_font_funcs_create();
    hb.hb_font_funcs_set_glyph_h_advance_func(f, WholePixelAdvance, nullptr, nullptr);
    hb.hb_font_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

}  // namespace

hb_font_t* FontFace::ShapingFont() const {
  if (shapingMade_) return shaping_;
  // Set before trying, so that a face that cannot be shaped is not tried again.
  shapingMade_ = true;
  hb_face_t* face = matched_->ShapingFace();
  if (face == nullptr) return nullptr;  // which also means no HarfBuzz
  const HarfBuzz& hb = *LoadHarfBuzz();
  hb_font_t* parent = hb.hb_font_create(face);
  const int scale = static_cast<int>(std::lround(em_ * 64));
  hb.hb_font_set_scale(parent, scale, scale);
  // Everything but the advances from the font's own tables.
  shaping_ = hb.hb_font_create_sub_font(parent);
  // The sub-font holds its own reference to the parent, which therefore lives on.
  hb.hb_font_destroy(parent);
  hb.hb_font_set_funcs(shaping_, WholePixelFuncs(hb), const_cast<FontFace*>(this), nullptr);
  return shaping_;
}

const std::vector<ShapedGlyph>* FontFace::Shaped(const std::u32string& key) const {
  auto it = shaped_.find(key);
  return it == shaped_.end() ? nullptr : &it->second;
}

// A full cache is emptied whole, so a pointer from Shaped() must not be used after this call.
void FontFace::KeepShaped(std::u32string key, std::vector<ShapedGlyph> glyphs) const {
  if (shaped_.size() >= 4096) shaped_.clear();
  shaped_.emplace(std::move(key), std::move(glyphs));
}

// Passing em_ gives both faces the same em whatever their cells. The raw pointer is a sound key
// because the face stored under it keeps the match alive.
const FontFace& FontFace::Beside(const std::shared_ptr<const MatchedFace>& matched) const {
  if (matched.get() == matched_.get()) return *this;
  auto it = beside_.find(matched.get());
  if (it == beside_.end())
    it = beside_.emplace(matched.get(), std::make_unique<FontFace>(matched, logfont_, em_)).first;
  return *it->second;
}

const FontFace& FontFace::ForCluster(std::u32string_view cluster, bool emoji) const {
  auto covers = [&cluster](const FontFace& face) {
    for (char32_t ch : cluster)
      if (!DrawsNothing(ch) && !face.Has(ch)) return false;
    return true;
  };
  if (cluster.empty() || (!emoji && covers(*this))) return *this;
  // Emoji have their own map because the same character may go to a different face when asked for
  // as emoji.
  auto& known = emoji ? emoji_ : fallbacks_;
  const bool single = cluster.size() == 1;
  if (single) {
    if (auto it = known.find(cluster[0]); it != known.end()) return *it->second;
  }
  // The face preferred for each character in turn: the first that has them all, else the
  // one for the first character. A few different characters are enough to ask about: a
  // cluster of thousands of marks is one base and the same few marks again.
  const FontFace* chosen = nullptr;
  char32_t asked[4];
  std::size_t askedCount = 0;
  for (char32_t ch : cluster) {
    if (DrawsNothing(ch) || std::find(asked, asked + askedCount, ch) != asked + askedCount)
      continue;
    if (askedCount == std::size(asked)) break;
    asked[askedCount++] = ch;
    auto matched = MatchFallback(logfont_, ch, emoji);
    const FontFace& face = matched ? Beside(matched) : *this;
    if (covers(face)) {
      chosen = &face;
      break;
    }
    // Kept as second best: if the first character's face lacks the second but the second's has
    // both, the latter wins; if neither has both, the first stays.
    if (chosen == nullptr) chosen = &face;
  }
  // Nothing was asked when the whole cluster draws nothing. An emoji cluster can also end here
  // with a partial face while this one has it all.
  if (chosen == nullptr || (!covers(*chosen) && covers(*this))) chosen = this;
  if (single) known.emplace(cluster[0], chosen);
  return *chosen;
}

}  // namespace ui
