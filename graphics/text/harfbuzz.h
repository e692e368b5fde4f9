#pragma once
// Internal: HarfBuzz, loaded when text first needs shaping. Text that draws one glyph a
// character never loads it, nor the libraries it brings (GLib, Graphite: 2.3 MB resident).

#include <hb.h>

namespace ui {

#define TIMEDMSG_HARFBUZZ_FUNCTIONS(X)      \
  X(hb_blob_create)                         \
  X(hb_blob_create_from_file_or_fail)       \
  X(hb_blob_destroy)                        \
  X(hb_buffer_add_utf32)                    \
  X(hb_buffer_clear_contents)               \
  X(hb_buffer_create)                       \
  X(hb_buffer_get_glyph_infos)              \
  X(hb_buffer_get_glyph_positions)          \
  X(hb_buffer_set_cluster_level)            \
  X(hb_buffer_set_direction)                \
  X(hb_buffer_set_language)                 \
  X(hb_buffer_set_script)                   \
  X(hb_face_create)                         \
  X(hb_face_create_for_tables)              \
  X(hb_face_destroy)                        \
  X(hb_face_get_glyph_count)                \
  X(hb_font_create)                         \
  X(hb_font_create_sub_font)                \
  X(hb_font_destroy)                        \
  X(hb_font_funcs_create)                   \
  X(hb_font_funcs_make_immutable)           \
  X(hb_font_funcs_set_glyph_h_advance_func) \
  X(hb_font_set_funcs)                      \
  X(hb_font_set_scale)                      \
  X(hb_language_get_default)                \
  X(hb_shape)                               \
  X(hb_unicode_funcs_get_default)           \
  X(hb_unicode_script)

struct HarfBuzz {
#define TIMEDMSG_HARFBUZZ_MEMBER(name) decltype(&::name) name = nullptr;
  TIMEDMSG_HARFBUZZ_FUNCTIONS(TIMEDMSG_HARFBUZZ_MEMBER)
#undef TIMEDMSG_HARFBUZZ_MEMBER
};

// The library's functions, loaded on the first call; null when it cannot be loaded, and then
// text is drawn a glyph a character.
const HarfBuzz* LoadHarfBuzz();

}  // namespace ui
