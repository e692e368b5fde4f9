/*
 * Analyses a paragraph once, then cuts and places lines from it. Analyse finds levels, graphemes
 * and break opportunities, Itemise groups the graphemes into runs, and Shape turns the runs into
 * glyphs, with advances and unit starts kept by character index; each step reads what the earlier
 * ones stored. Place, NextUnit and UnitAdvance only read that result, so Analyse has to come
 * first. The text and the settings are not copied, and both must outlive those calls.
 */
#include "graphics/text/paragraph.h"

#include <algorithm>
#include <cstdint>

#include "graphics/text/charclass.h"
#include "graphics/text/fontface.h"
#include "graphics/text/linebreaks.h"

namespace ui {

namespace {

bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

// Whether a cluster asks for an emoji: it presents as one by default or says so, and does not
// ask for text (U+FE0E).
bool WantsEmoji(std::span<const char32_t> cluster) {
  bool emoji = PresentsAsEmoji(cluster[0]);
  for (std::size_t i = 1; i < cluster.size(); ++i) {
    if (cluster[i] == 0xFE0E) return false;
    emoji = emoji || AsksForEmoji(cluster[i]);
  }
  return emoji;
}

}  // namespace

void Paragraph::Analyse(std::span<const char32_t> text, std::size_t underline,
                        const ParagraphSettings& settings) {
  text_ = text;
  underline_ = underline;
  settings_ = &settings;
  level_ = EmbeddingLevels(text, settings.direction, levels_);
  GraphemeStarts(text, graphemes_);
  if (settings.breakLines)
    LineBreakOpportunities(text, opportunities_);
  else
    opportunities_.clear();
  Itemise(settings);
  Shape(settings);
}

void Paragraph::Itemise(const ParagraphSettings& settings) {
  ResolveScripts(text_, scripts_);
  const std::vector<const void*>& scripts = scripts_;
  runs_.clear();
  const FontFace* primary = settings.face;
  for (std::size_t g = 0; g < text_.size();) {
    std::size_t h = g + 1;
    while (h < text_.size() && !graphemes_[h])
      ++h;
    const std::span<const char32_t> cluster = text_.subspan(g, h - g);
    const char32_t ch = cluster[0];
    const bool single = cluster.size() == 1;
    const bool tab = single && ch == U'\t' && settings.expandTabs;
    const FontFace* face = primary;
    bool emoji = false;
    const bool invisible =
        std::all_of(cluster.begin(), cluster.end(), [](char32_t c) { return DrawsNothing(c); });
    if (invisible && !runs_.empty()) {
      // Joiners and controls go with the run before them, in its face.
      face = runs_.back().face;
    } else if (primary != nullptr && !IsControl(ch)) {
      emoji = WantsEmoji(cluster);
      face = &primary->ForCluster(std::u32string_view(cluster.data(), cluster.size()), emoji);
    }
    // Such characters skip shaping and take one glyph each from the primary face, left to right.
    // Everything else, an invisible cluster included, is marked for shaping.
    const bool alone = single && !emoji && !invisible && face == primary && (levels_[g] & 1) == 0 &&
                       (DrawsAlone(ch) || IsControl(ch));
    // A cluster's characters share its first one's level and script.
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    // A cluster extends the last run when face, level and shaping agree and neither is a tab. An
    // invisible one may differ in level or script, so a joiner does not cut a shaped run in two;
    // unshaped characters may differ in script, as they are not shaped together.
    if (last != nullptr && !tab && !last->tab && last->face == face &&
        (last->level == levels_[g] || (invisible && last->shaped)) && last->shaped == !alone &&
        (alone || invisible || scripts[last->from] == scripts[g])) {
      last->to = h;
    } else {
      runs_.push_back(Run{g, h, 0, 0, face, levels_[g], !alone, tab});
    }
    g = h;
  }
}

void Paragraph::Shape(const ParagraphSettings& settings) {
  glyphs_.clear();
  advances_.assign(text_.size(), 0);
  unitStart_.assign(text_.size(), 0);
  for (Run& run : runs_) {
    run.glyphsFrom = glyphs_.size();
    if (run.shaped && run.face != nullptr &&
        ShapeRun(*run.face, text_, run.from, run.to, (run.level & 1) != 0,
                 run.face == settings.face, glyphs_)) {
      run.glyphsTo = glyphs_.size();
      for (std::size_t k = run.glyphsFrom; k < run.glyphsTo; ++k) {
        // A ligature of characters 3 and 4 reports cluster 3: its whole advance goes to
        // advances_[3] and unitStart_[4] stays 0, so NextUnit(3) passes over 4 and a line cut at
        // unit starts does not split it. Several glyphs of one cluster add up.
        advances_[glyphs_[k].cluster] += glyphs_[k].advance;
        if (graphemes_[glyphs_[k].cluster]) unitStart_[glyphs_[k].cluster] = 1;
      }
      // The run's first character starts a unit even if no glyph names it as its cluster, so a
      // unit never spans two runs.
      unitStart_[run.from] = 1;
      continue;
    }
    // One glyph a character, in logical order (a right-to-left run that could not be shaped
    // is reversed when placed).
    run.shaped = false;
    for (std::size_t i = run.from; i < run.to; ++i) {
      const char32_t ch = text_[i];
      ShapedGlyph glyph{static_cast<std::uint32_t>(ch), 0, 0, 0, static_cast<std::uint32_t>(i)};
      if (run.face != nullptr) {
        const FontFace::Glyph& g = run.face->GlyphOf(ch);
        glyph.index = static_cast<std::uint32_t>(g.index);
        glyph.advance = g.advance;
      } else {
        // Without a face settings.advance must be set; it is called unchecked.
        glyph.advance = (*settings.advance)(ch);
      }
      // The width of a tab comes later, from UnitAdvance, once the pen position is known.
      if (run.tab) glyph.advance = 0;
      glyphs_.push_back(glyph);
      advances_[i] += glyph.advance;
      if (graphemes_[i]) unitStart_[i] = 1;
    }
    run.glyphsTo = glyphs_.size();
  }
}

bool Paragraph::ShapedIn(std::size_t from, std::size_t to, const FontFace* face) const {
  return std::any_of(runs_.begin(), runs_.end(), [&](const Run& run) {
    return run.shaped && run.face == face && run.from < to && run.to > from;
  });
}

std::size_t Paragraph::NextUnit(std::size_t i) const {
  ++i;
  while (i < text_.size() && !unitStart_[i])
    ++i;
  return i;
}

std::int64_t Paragraph::UnitAdvance(std::size_t i, std::int64_t x) const {
  // With tabWidth 64, a pen at 100 moves 64 - 36 = 28 to 128, and a pen already at 128 moves a
  // full 64. A width of 0 would divide by zero, so such a tab falls through to its stored advance.
  if (text_[i] == U'\t' && settings_->expandTabs && settings_->tabWidth > 0)
    return settings_->tabWidth - x % settings_->tabWidth;
  std::int64_t advance = 0;
  const std::size_t next = NextUnit(i);
  for (std::size_t k = i; k < next; ++k)
    advance += advances_[k];
  return advance;
}

void Paragraph::Place(std::size_t from, std::size_t to, bool placeGlyphs, bool keepChars,
                      std::int64_t visibleFrom, std::int64_t visibleTo, LaidOutLine& line) const {
  line.glyphs.clear();
  line.chars.clear();
  line.clusters.clear();
  line.width = 0;
  line.underlineFrom = line.underlineTo = 0;
  if (keepChars) {
    for (std::size_t i = from; i < to; ++i)
      if (!(text_[i] == U'\t' && settings_->expandTabs)) line.chars.push_back(text_[i]);
  }
  // The line's pieces in logical order: runs cut to the line, split where trailing
  // whitespace takes the paragraph's level.
  std::vector<std::uint8_t> levels(levels_.begin() + static_cast<long>(from),
                                   levels_.begin() + static_cast<long>(to));
  // Done for each line, as which whitespace trails depends on where the line was cut; working on a
  // copy leaves levels_ intact for other lines.
  ResetTrailingWhitespace(text_.subspan(from, to - from), 0, to - from, level_, levels);
  struct Piece {
    const Run* run;
    std::size_t from, to;
    std::uint8_t level;
  };
  std::vector<Piece> pieces;
  std::vector<std::uint8_t> pieceLevels;
  // Finds the first run that ends after from: with runs [0, 4) and [4, 9) and from 4, that is the
  // second.
  auto first = std::upper_bound(runs_.begin(), runs_.end(), from,
                                [](std::size_t at, const Run& run) { return at < run.to; });
  for (auto run = first; run != runs_.end() && run->from < to; ++run) {
    for (std::size_t i = std::max(run->from, from); i < std::min(run->to, to);) {
      const std::uint8_t level = levels[i - from];
      std::size_t end = i + 1;
      while (end < std::min(run->to, to) && levels[end - from] == level)
        ++end;
      pieces.push_back(Piece{&*run, i, end, level});
      pieceLevels.push_back(level);
      i = end;
    }
  }
  const std::size_t underlineUnit =
      underline_ >= from && underline_ < to ? underline_ : static_cast<std::size_t>(kNone);
  // Moves back to the start of the unit, so a character inside a ligature underlines the whole of
  // it. With kNone both bounds stay kNone and no cluster matches.
  std::size_t underlineStart = underlineUnit;
  while (underlineStart != kNone && underlineStart > from && !unitStart_[underlineStart])
    --underlineStart;
  const std::size_t underlineEnd = underlineStart == kNone ? kNone : NextUnit(underlineStart);
  std::int64_t underlineLeft = INT64_MAX, underlineRight = INT64_MIN;

  std::int64_t x = 0;
  for (std::size_t index : VisualOrder(pieceLevels)) {
    const Piece& piece = pieces[index];
    const Run& run = *piece.run;
    // Unshaped glyphs are stored in logical order, so at an odd level they are read from the back:
    // of three, n = 0 takes glyph 2.
    const bool reversed = !run.shaped && (piece.level & 1) != 0;
    const std::size_t count = run.glyphsTo - run.glyphsFrom;
    for (std::size_t n = 0; n < count; ++n) {
      const ShapedGlyph& g = glyphs_[run.glyphsFrom + (reversed ? count - 1 - n : n)];
      // A run may cross several lines or pieces, so its glyphs are scanned whole and those of
      // other pieces passed over.
      if (g.cluster < piece.from || g.cluster >= piece.to) continue;
      std::int64_t advance = g.advance;
      if (run.tab) advance = UnitAdvance(g.cluster, x);
      if (g.cluster >= underlineStart && g.cluster < underlineEnd) {
        underlineLeft = std::min(underlineLeft, x);
        underlineRight = std::max(underlineRight, x + advance);
      }
      // A glyph that just touches an edge of the visible span is kept. The pen moves on past the
      // others too, so the width covers the whole line.
      if (placeGlyphs && !run.tab && x + advance >= visibleFrom && x <= visibleTo) {
        line.glyphs.push_back(
            PlacedGlyph{run.face, g.index, static_cast<std::int32_t>(advance), g.dx, g.dy, x});
        if (keepChars) line.clusters.push_back(static_cast<std::uint32_t>(g.cluster - from));
      }
      x += advance;
    }
  }
  line.width = x;
  if (underlineLeft < underlineRight) {
    line.underlineFrom = underlineLeft;
    // The right end is the last pixel: a unit at x 10 with advance 8 gives 10 and 17. A unit
    // without width leaves both at 0.
    line.underlineTo = underlineRight - 1;
  }
}

}  // namespace ui
