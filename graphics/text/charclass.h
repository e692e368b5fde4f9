#pragma once
// Internal: what the text layout asks of single characters: whether a character draws as it
// always has (one glyph of the text's face, its own advance, left to right) or needs the
// shaping path, whether it lets a line break where spaces alone would not, and which
// characters draw nothing or ask for an emoji.

namespace ui {

// Needs nothing but its glyph: Latin, Greek and Cyrillic letters without combining marks,
// digits, punctuation and the common symbols, none of them right to left or an emoji.
// Whether the text's face has it is the caller's question.
bool DrawsAlone(char32_t ch);
// A character next to which the line-breaking rules allow a break that the classic rules
// (after spaces only) do not, and that plain text does not handle itself (it breaks after a
// hyphen, slash or bar in a word): dashes, ideographs, and the like.
bool BreaksBeyondSpaces(char32_t ch);
// ASCII punctuation after which a line breaks only at a space ("e.g.", "a,b", "(x)y"), as the
// rules say of numeric separators and as the classic desktop did of all of it.
bool EndsAClause(char32_t ch);
// Format characters that draw nothing and need no face of their own: joiners, variation
// selectors, bidirectional controls.
bool DrawsNothing(char32_t ch);
// Shown as an emoji unless asked otherwise (Emoji_Presentation).
bool PresentsAsEmoji(char32_t ch);
// The characters that ask the face before them for colour: U+FE0F, the keycap, the skin tones.
bool AsksForEmoji(char32_t ch);

}  // namespace ui
