/*
 * Shapes one run of text into glyphs through HarfBuzz, and separately settles a script for each
 * character. ShapeRun first asks the face for the same run shaped before; on a miss it fills the
 * one shared buffer, shapes it, turns the positions into pixels and hands a copy of a short run to
 * the face. Kept glyphs count their clusters from the start of the run, so a run found again
 * elsewhere in a text only needs its start added.
 */
#include "graphics/text/shaping.h"

#include <unictype.h>

#include "graphics/text/fontface.h"
#include "graphics/text/harfbuzz.h"

namespace ui {

namespace {

// Created on the first call and used by every later one; what it holds lasts only until the next
// ShapeRun clears it.
hb_buffer_t* Buffer(const HarfBuzz& hb) {
  static hb_buffer_t* buffer = hb.hb_buffer_create();
  return buffer;
}

// The run's script: that of its first character with one of its own.
hb_script_t ScriptOf(const HarfBuzz& hb, std::span<const char32_t> text, std::size_t from,
                     std::size_t to) {
  hb_unicode_funcs_t* unicode = hb.hb_unicode_funcs_get_default();
  for (std::size_t i = from; i < to; ++i) {
    const hb_script_t script = hb.hb_unicode_script(unicode, text[i]);
    // Digits, spaces and punctuation are passed over: "12 ab" is shaped as Latin because of its
    // 'a'.
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
      return script;
  }
  return HB_SCRIPT_COMMON;
}

const hb_feature_t* ClassicFeatures(unsigned& count) {
  // A value of 0 turns a feature off, here over the whole buffer. Static, since the caller keeps
  // the pointer after the return.
  static const hb_feature_t features[] = {
      {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
  };
  count = 3;
  return features;
}

}  // namespace

namespace {

// Runs up to this long are kept once shaped, with the characters either side of them (which
// joining may look at) and how they were shaped as part of the key.
constexpr std::size_t kLongestKeptRun = 64;

std::u32string KeyOf(std::span<const char32_t> text, std::size_t from, std::size_t to,
                     bool rightToLeft, hb_script_t script, bool classic) {
  std::u32string key;
  // Four characters go before the run's own: script, flags, and the neighbour on either side, with
  // NUL where the text ends. Their fixed places keep two different runs from sharing a key.
  key.reserve(to - from + 4);
  key += static_cast<char32_t>(script);
  key += static_cast<char32_t>((rightToLeft ? 1 : 0) | (classic ? 2 : 0));
  key += from > 0 ? text[from - 1] : U'\0';
  key += to < text.size() ? text[to] : U'\0';
  key.append(text.data() + from, to - from);
  return key;
}

}  // namespace

bool ShapeRun(const FontFace& face, std::span<const char32_t> text, std::size_t from,
              std::size_t to, bool rightToLeft, bool classic, std::vector<ShapedGlyph>& glyphs) {
  hb_font_t* font = face.ShapingFont();
  // Leaves before glyphs is touched, and before HarfBuzz is dereferenced below.
  if (font == nullptr) return false;
  const HarfBuzz& hb = *LoadHarfBuzz();
  const hb_script_t script = ScriptOf(hb, text, from, to);
  const bool keep = to - from <= kLongestKeptRun;
  std::u32string key;
  if (keep) {
    key = KeyOf(text, from, to, rightToLeft, script, classic);
    if (const std::vector<ShapedGlyph>* kept = face.Shaped(key)) {
      for (ShapedGlyph g : *kept) {
        // Cluster 2 of a run starting at character 10 becomes 12.
        g.cluster += static_cast<std::uint32_t>(from);
        glyphs.push_back(g);
      }
      return true;
    }
  }
  // The vector may already hold earlier runs; this run's glyphs start here.
  const std::size_t first = glyphs.size();
  hb_buffer_t* buffer = Buffer(hb);
  hb.hb_buffer_clear_contents(buffer);
  // The whole text goes in with the run's offset and length, so HarfBuzz sees the characters
  // around it, and clusters come back as indices into text rather than into the run.
  hb.hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                         static_cast<int>(text.size()), static_cast<unsigned>(from),
                         static_cast<int>(to - from));
  hb.hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb.hb_buffer_set_script(buffer, script);
  hb.hb_buffer_set_language(buffer, hb.hb_language_get_default());
  hb.hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  unsigned featureCount = 0;
  const hb_feature_t* features = classic ? ClassicFeatures(featureCount) : nullptr;
  hb.hb_shape(font, buffer, features, featureCount);

  unsigned count = 0;
  // Both arrays belong to the buffer and are good only until it is changed.
  const hb_glyph_info_t* info = hb.hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb.hb_buffer_get_glyph_positions(buffer, &count);
  glyphs.reserve(glyphs.size() + count);
  for (unsigned i = 0; i < count; ++i) {
    // Positions are in 1/64 pixel; the advances are whole pixels already, but kerning of a
    // fallback face may add fractions.
    const std::int32_t advance = (position[i].x_advance + 32) >> 6;
    // Adding 32 before the shift rounds to the nearest pixel: 650 gives 10, 672 gives 11. Offsets
    // keep their fraction, and y changes sign because HarfBuzz counts it upward.
    glyphs.push_back(
        ShapedGlyph{info[i].codepoint, advance, static_cast<float>(position[i].x_offset) / 64.0f,
                    -static_cast<float>(position[i].y_offset) / 64.0f, info[i].cluster});
  }
  if (keep) {
    std::vector<ShapedGlyph> run(glyphs.begin() + static_cast<long>(first), glyphs.end());
    for (ShapedGlyph& g : run)
      g.cluster -= static_cast<std::uint32_t>(from);
    face.KeepShaped(std::move(key), std::move(run));
  }
  return true;
}

void ResolveScripts(std::span<const char32_t> text, std::vector<const void*>& scripts) {
  static const uc_script_t* const common = uc_script_byname("Common");
  static const uc_script_t* const inherited = uc_script_byname("Inherited");
  // A text with no script of its own anywhere stays Common throughout.
  scripts.assign(text.size(), common);
  const uc_script_t* last = nullptr;
  std::size_t pending = 0;  // the first of the characters waiting for a script
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uc_script_t* script = uc_script(text[i]);
    if (script == nullptr || script == common || script == inherited) {
      if (last != nullptr) scripts[i] = last;
      continue;
    }
    // Reached with no script yet only once: in "12 a" the digits and the space, Common until now,
    // take the script of 'a'.
    if (last == nullptr)
      for (std::size_t k = pending; k < i; ++k)
        scripts[k] = script;
    scripts[i] = script;
    last = script;
    pending = i + 1;
  }
}

}  // namespace ui
