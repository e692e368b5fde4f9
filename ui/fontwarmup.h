#pragma once
// Getting a font ready before a window needs it: the face matched and loaded, and a text's
// glyphs measured and drawn once, so that the window drawing them later does not wait for
// the font files.

#include <string>
#include <string_view>

#include "core/classes.h"
#include "graphics/font.h"

namespace ui {

// Draws the text in the font once, off screen, at the display's scale.
void WarmUpFont(const TFont& font, std::string_view text);
// The same, as the application's work for its next wait (TApplication::WhenIdle), owner's
// work when one is given; nothing without an application.
void WarmUpFontWhenIdle(core::TComponent* owner, const TFont& font, std::string text);
void WarmUpFontWhenIdle(const TFont& font, std::string text);

}  // namespace ui
