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

// Shapes text[from, to) in face (text around it is context, as for joining), appending the
// glyphs in visual order. `script` is a HarfBuzz script tag; `classic`: the text's own face.
// False when the face cannot shape, leaving glyphs as it was.
bool ShapeRun(const FontFace& face, std::span<const char32_t> text, std::size_t from,
              std::size_t to, bool rightToLeft, std::uint32_t script, bool classic,
              std::vector<ShapedGlyph>& glyphs);

// The script of each character, Common and Inherited ones taking the script around them (the
// one before, else the one after), as HarfBuzz tags.
void ResolveScripts(std::span<const char32_t> text, std::vector<std::uint32_t>& scripts);

}  // namespace ui
