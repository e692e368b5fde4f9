/*
 * Draws a text once into a throwaway bitmap, at once or as idle work on a copy of the font, for
 * the sake of the font caches this fills.
 */
#include "ui/fontwarmup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "graphics/bitmap.h"
#include "graphics/graphics.h"
#include "ui/application.h"

namespace ui {

namespace {

// Glyphs past this width are measured but not drawn: a title is much narrower.
constexpr int kWidest = 2048;

}  // namespace

void WarmUpFont(const TFont& font, std::string_view text) {
  TBitmap scratch;
  if (Application != nullptr) scratch.SetScale(Application->Display().Scale());
  TCanvas& canvas = scratch.Canvas();
  canvas.SetFont(font);
  canvas.Brush().SetStyle(bsClear);
  const TSize extent = canvas.TextExtent(text);
  // Sized only after measuring; a side of 0 becomes 1 and one of 5000 becomes 2048.
  scratch.SetSize(std::clamp(extent.cx, 1, kWidest), std::clamp(extent.cy, 1, kWidest));
  canvas.TextOut(0, 0, text);
}

void WarmUpFontWhenIdle(core::TComponent* owner, const TFont& font, std::string text) {
  if (Application == nullptr) return;
  // The work runs after this call returns, when the caller's font may be gone.
  auto copy = std::make_shared<TFont>();
  copy->Assign(font);
  Application->WhenIdle(owner, [copy, text = std::move(text)] { WarmUpFont(*copy, text); });
}

void WarmUpFontWhenIdle(const TFont& font, std::string text) {
  WarmUpFontWhenIdle(nullptr, font, std::move(text));
}

}  // namespace ui
