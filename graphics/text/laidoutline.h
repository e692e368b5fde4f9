#pragma once
// Internal: a line of text as laid out for drawing: its glyphs placed along the baseline in
// visual order, each in the face that draws it.

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class FontFace;

// A glyph at its pen position (whole pixels from the line's start along the baseline) and its
// offset from there (a shaped mark's, in pixels, y downward).
struct PlacedGlyph {
  const FontFace* face;  // the line's own face or a fallback beside it
  std::uint32_t index;
  std::int32_t advance;
  float dx, dy;
  std::int64_t offset;
};

// Widths and offsets in 64 bits: a long enough text in a large enough font passes 32.
struct LaidOutLine {
  std::vector<PlacedGlyph> glyphs;
  std::int64_t width = 0;
  // The span to underline (the character after a single '&'), along the line; empty if none.
  std::int64_t underlineFrom = 0;
  std::int64_t underlineTo = 0;
  // When asked for (tests): the line's characters in logical order, tabs left out, and for
  // each glyph the index of its first character among the line's (tabs counted).
  std::u32string chars;
  std::vector<std::uint32_t> clusters;
};

}  // namespace ui
