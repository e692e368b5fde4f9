#pragma once
// Internal: a paragraph of text that needs more than one glyph to a character, or more than
// one face, or more than one direction, analysed once: grapheme clusters, the face each is
// drawn in (the text's own or a fallback), bidirectional levels, runs by face, direction and
// script, shaped, and where lines may break. Lines are then cut from it and placed in visual
// order. A long paragraph is analysed in pieces (see textlayout).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "graphics/text/bidi.h"
#include "graphics/text/laidoutline.h"
#include "graphics/text/shaping.h"

namespace ui {

class FontFace;

struct ParagraphSettings {
  const FontFace* face = nullptr;  // null: every character alone, `advance` wide (tests)
  const std::function<int(char32_t)>* advance = nullptr;
  bool expandTabs = false;
  int tabWidth = 0;
  bool breakLines = false;  // find the break opportunities
  ParagraphDirection direction = ParagraphDirection::kFromText;
};

class Paragraph {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // `underline`: the index of the character to underline, kNone for none.
  void Analyse(std::span<const char32_t> text, std::size_t underline,
               const ParagraphSettings& settings);

  std::size_t Size() const { return text_.size(); }
  char32_t Char(std::size_t i) const { return text_[i]; }
  std::uint8_t Level() const { return level_; }
  // Where a line may end: a grapheme cluster that shaping keeps whole.
  bool UnitStart(std::size_t i) const { return unitStart_[i] != 0; }
  std::size_t NextUnit(std::size_t i) const;
  // Whether the rules allow a break before text[i].
  bool Opportunity(std::size_t i) const { return !opportunities_.empty() && opportunities_[i]; }
  // The advance of the unit starting at i with the pen at x along the line (a tab moves to
  // the next stop).
  std::int64_t UnitAdvance(std::size_t i, std::int64_t x) const;

  // Whether any of text[from, to) was shaped in `face` (as one run with what is next to it
  // there, when that is too).
  bool ShapedIn(std::size_t from, std::size_t to, const FontFace* face) const;

  // Lays out text[from, to) as one line, in visual order. Glyphs are placed only where they
  // may show, along [visibleFrom, visibleTo); the width counts them all.
  void Place(std::size_t from, std::size_t to, bool placeGlyphs, bool keepChars,
             std::int64_t visibleFrom, std::int64_t visibleTo, LaidOutLine& line) const;

 private:
  struct Run {
    std::size_t from, to;  // characters
    std::size_t glyphsFrom, glyphsTo;
    const FontFace* face;
    std::uint8_t level;
    bool shaped;  // else one glyph a character
    bool tab;
  };

  void Itemise(const ParagraphSettings& settings);
  void Shape(const ParagraphSettings& settings);

  std::span<const char32_t> text_;
  std::size_t underline_ = kNone;
  const ParagraphSettings* settings_ = nullptr;
  std::uint8_t level_ = 0;
  std::vector<std::uint8_t> levels_;
  std::vector<const void*> scripts_;
  std::vector<char> graphemes_;
  std::vector<char> opportunities_;
  std::vector<char> unitStart_;
  std::vector<std::int32_t> advances_;  // of each shaping cluster, at its first character
  std::vector<Run> runs_;
  std::vector<ShapedGlyph> glyphs_;
};

}  // namespace ui
