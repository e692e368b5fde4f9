/*
 * Publishes the properties of a button that shows a picture beside its caption, and paints it. The
 * setters store a value and invalidate the control, leaving all measuring to Paint. Paint works
 * out the sizes of glyph and caption, places the two as one block on the face, then draws glyph,
 * caption and focus rectangle over the frame.
 */
#include "ui/buttons.h"

#include <algorithm>
#include <cstdint>

namespace ui {

// The values blGlyphLeft, -1, 1 and 4 repeat the field initialisers in the class, so a change to
// one has to be made in both places.
const core::TClassInfo& TBitBtn::StaticClassInfo() {
  using T = TBitBtn;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TButton>("TBitBtn")
          .Class(
              "Glyph", [](const T& b) -> const TBitmap& { return b.Glyph(); }, &T::SetGlyph)
          .Enum("Layout", &T::Layout, &T::SetLayout, kButtonLayoutNames, blGlyphLeft)
          .Integer("Margin", &T::Margin, &T::SetMargin, kMarginType, -1)
          .Integer("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs, {1, 4}, 1)
          .Integer("Spacing", &T::Spacing, &T::SetSpacing, kCoordType, 4)
          .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<TBitBtn>();
}  // namespace

TBitBtn::TBitBtn(core::TComponent* owner) : TButton(owner) {}

void TBitBtn::SetGlyph(const TBitmap& glyph) {
  glyph_.Assign(glyph);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int count) {
  // Out-of-range counts are clamped, not refused: 0 becomes 1 and 9 becomes 4. Paint divides by
  // this count, so it must never be zero.
  count = std::clamp(count, 1, 4);
  if (count == numGlyphs_) return;
  numGlyphs_ = count;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  Invalidate();
}

void TBitBtn::SetMargin(int margin) {
  // The check comes before the store, so a refused margin leaves the old one in place.
  core::RequireInRange(margin, kMarginType, "Margin");
  if (margin == margin_) return;
  margin_ = margin;
  Invalidate();
}

void TBitBtn::SetSpacing(int spacing) {
  core::RequireInRange(spacing, kCoordType, "Spacing");
  if (spacing == spacing_) return;
  spacing_ = spacing;
  Invalidate();
}

// Every term below lies in the range of sizes (the glyph and the caption's measure too), so
// the block's sums stay far inside 32 bits.
void TBitBtn::Paint() {
  TRect face = DrawFrame();
  // Shifting the face moves glyph and caption together by one pixel while the button is down.
  if (Down()) OffsetRect(face, 1, 1);
  TCanvas& canvas = Canvas();
  // The font must be on the canvas before TextExtent measures with it.
  canvas.Font().Assign(Font());

  // Whole pixels for each image: a 65-pixel bitmap with two images gives 32, and the last column
  // is not used.
  int glyphWidth = glyph_.Empty() ? 0 : glyph_.Width() / numGlyphs_;
  int glyphHeight = glyph_.Empty() ? 0 : glyph_.Height();
  const std::string& text = Caption();
  TSize textSize = text.empty() ? TSize{} : canvas.TextExtent(text);
  int spacing = (glyphWidth > 0 && !text.empty()) ? spacing_ : 0;
  bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;

  // The glyph and the caption as one block, centred unless a margin places it.
  int blockWidth =
      horizontal ? glyphWidth + spacing + textSize.cx : std::max(glyphWidth, textSize.cx);
  int blockHeight =
      horizontal ? std::max(glyphHeight, textSize.cy) : glyphHeight + spacing + textSize.cy;
  // With a face 100 wide at 0, a glyph of 16, spacing 4 and a caption of 40, the block is 60 wide
  // and starts at 20; glyph left puts the caption at 40.
  int x = face.Left + (face.Width() - blockWidth) / 2;
  int y = face.Top + (face.Height() - blockHeight) / 2;
  // A margin replaces only the coordinate along the layout's axis; the other stays centred.
  if (margin_ >= 0) {
    if (layout_ == blGlyphLeft) x = face.Left + margin_;
    if (layout_ == blGlyphRight) x = face.Right - margin_ - blockWidth;
    if (layout_ == blGlyphTop) y = face.Top + margin_;
    if (layout_ == blGlyphBottom) y = face.Bottom - margin_ - blockHeight;
  }
  TPoint glyphAt;
  TPoint textAt;
  switch (layout_) {
    case blGlyphLeft:
      glyphAt = {x, y + (blockHeight - glyphHeight) / 2};
      textAt = {x + glyphWidth + spacing, y + (blockHeight - textSize.cy) / 2};
      break;
    case blGlyphRight:
      textAt = {x, y + (blockHeight - textSize.cy) / 2};
      glyphAt = {x + textSize.cx + spacing, y + (blockHeight - glyphHeight) / 2};
      break;
    case blGlyphTop:
      glyphAt = {x + (blockWidth - glyphWidth) / 2, y};
      textAt = {x + (blockWidth - textSize.cx) / 2, y + glyphHeight + spacing};
      break;
    case blGlyphBottom:
      textAt = {x + (blockWidth - textSize.cx) / 2, y};
      glyphAt = {x + (blockWidth - glyphWidth) / 2, y + textSize.cy + spacing};
      break;
  }

  if (glyphWidth > 0) {
    // Image 0 is the normal look, 1 the disabled one, 2 pressed; missing ones fall back.
    int index = 0;
    // Disabled wins over pressed, and a pressed button with only two images keeps image 0.
    if (!Enabled() && numGlyphs_ > 1) index = 1;
    if (Enabled() && Down() && numGlyphs_ > 2) index = 2;
    TRect source = Bounds(index * glyphWidth, 0, glyphWidth, glyphHeight);
    // Taken from image 0 whichever image is drawn.
    TColor transparent = glyph_.Pixel(0, glyphHeight - 1);
    canvas.BrushCopy(Bounds(glyphAt.X, glyphAt.Y, glyphWidth, glyphHeight), glyph_, source,
                     transparent);
  }
  if (!text.empty()) {
    TRect textRect = Bounds(textAt.X, textAt.Y, textSize.cx, textSize.cy);
    DrawCaption(textRect);
  }
  if (Focused()) {
    TRect focus = ClientRect();
    InflateRect(focus, -4, -4);
    canvas.DrawFocusRect(focus);
  }
}

}  // namespace ui
