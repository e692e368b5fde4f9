#include "graphics/text/shaping.h"

#include <hb.h>

#include "graphics/text/fontface.h"

namespace ui {

namespace {

hb_buffer_t* Buffer() {
  static hb_buffer_t* buffer = hb_buffer_create();
  return buffer;
}

const hb_feature_t* ClassicFeatures(unsigned& count) {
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
                     bool rightToLeft, std::uint32_t script, bool classic) {
  std::u32string key;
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
              std::size_t to, bool rightToLeft, std::uint32_t script, bool classic,
              std::vector<ShapedGlyph>& glyphs) {
  hb_font_t* font = face.ShapingFont();
  if (font == nullptr) return false;
  const bool keep = to - from <= kLongestKeptRun;
  std::u32string key;
  if (keep) {
    key = KeyOf(text, from, to, rightToLeft, script, classic);
    if (const std::vector<ShapedGlyph>* kept = face.Shaped(key)) {
      for (ShapedGlyph g : *kept) {
        g.cluster += static_cast<std::uint32_t>(from);
        glyphs.push_back(g);
      }
      return true;
    }
  }
  const std::size_t first = glyphs.size();
  hb_buffer_t* buffer = Buffer();
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(from),
                      static_cast<int>(to - from));
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
  hb_buffer_set_language(buffer, hb_language_get_default());
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  unsigned featureCount = 0;
  const hb_feature_t* features = classic ? ClassicFeatures(featureCount) : nullptr;
  hb_shape(font, buffer, features, featureCount);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
  glyphs.reserve(glyphs.size() + count);
  for (unsigned i = 0; i < count; ++i) {
    // Positions are in 1/64 pixel; the advances are whole pixels already, but kerning of a
    // fallback face may add fractions.
    const std::int32_t advance = (position[i].x_advance + 32) >> 6;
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

void ResolveScripts(std::span<const char32_t> text, std::vector<std::uint32_t>& scripts) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  scripts.assign(text.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_INVALID;
  std::size_t pending = 0;  // the first of the characters waiting for a script
  for (std::size_t i = 0; i < text.size(); ++i) {
    hb_script_t script = hb_unicode_script(unicode, text[i]);
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
        script == HB_SCRIPT_UNKNOWN) {
      if (last != HB_SCRIPT_INVALID) scripts[i] = last;
      continue;
    }
    if (last == HB_SCRIPT_INVALID)
      for (std::size_t k = pending; k < i; ++k)
        scripts[k] = script;
    scripts[i] = script;
    last = script;
    pending = i + 1;
  }
}

}  // namespace ui
