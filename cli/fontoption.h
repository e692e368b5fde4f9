#pragma once
// A font as the command line gives it: FAMILY,HEIGHT,STYLE,COLOUR, such as
// "Arial,-13,bold,clMaroon".

#include <string_view>

#include "graphics/font.h"

namespace cli {

// Applies the font option text to font. HEIGHT is pixels when negative and points when positive;
// STYLE is bold, italic, underline or strikeout, several joined by '+', or regular; COLOUR is a
// name or a number as a form definition writes it (clNavy, $0000FF). Fields left empty or out keep
// the font's own values. Raises EUsage naming the field that is wrong.
void ApplyFontOption(std::string_view text, ui::TFont& font);

}  // namespace cli
