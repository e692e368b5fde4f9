#pragma once
// Internal: one run of text (one face, one direction, one script) shaped by HarfBuzz into
// glyphs, with the face's whole-pixel advances. The text's own face (the one its font names)
// shapes with kerning and ligatures off, as the classic desktop lays text out; a fallback
// face with all of its features.

#include <cstdint>
#include <span>
#include <vector>

namespace ui {

class FontFace;

struct ShapedGlyph {
  std::uint32_t index;    // in the face
  std::int32_t advance;   // whole pixels
  float dx, dy;           // offset from the pen, pixels, y downward
  std::uint32_t cluster;  // the first character of the text it draws, as passed in
};

// Shapes text[from, to) (one script, one direction) in face, text around it being context
// (as for joining), appending the glyphs in visual order. `classic`: the text's own face.
// False when the face cannot shape (no font file, no HarfBuzz), leaving glyphs as it was.
bool ShapeRun(const FontFace& face, std::span<const char32_t> text, std::size_t from,
              std::size_t to, bool rightToLeft, bool classic, std::vector<ShapedGlyph>& glyphs);

// The script of each character (libunistring's, compared by identity), Common and Inherited
// ones taking the script around them (the one before, else the one after).
void ResolveScripts(std::span<const char32_t> text, std::vector<const void*>& scripts);

}  // namespace ui
