#pragma once
// TBitBtn: a push button with a glyph beside its caption. The glyph bitmap holds
// NumGlyphs images side by side (up, disabled, down, held); the colour of its
// bottom-left pixel is drawn transparent.

#include <cstdint>

#include "ui/stdctrls.h"

namespace ui {

enum class TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

inline constexpr auto kButtonLayoutNames = core::MakeEnumTable<TButtonLayout>(
    "TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});

inline constexpr core::IntegerType kMarginType{-1, kCoordLimit};

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();

  TBitmap& Glyph() { return glyph_; }
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  // How many images the glyph holds side by side, 1 to 4.
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int count);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout layout);
  // Pixels between the edge and the glyph; -1 centres glyph and caption together. Up to
  // kCoordLimit, else ERangeError.
  int Margin() const { return margin_; }
  void SetMargin(int margin);
  // Pixels between the glyph and the caption, in kCoordType, else ERangeError.
  int Spacing() const { return spacing_; }
  void SetSpacing(int spacing);

 protected:
  void Paint() override;

 private:
  TBitmap glyph_;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
};

}  // namespace ui
