#pragma once
// TFont: the description of a typeface a control draws its text in (name, size, style,
// colour), shared with the canvas through a font handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/classes.h"
#include "core/set.h"
#include "core/typinfo.h"
#include "graphics/color.h"
#include "graphics/gdi.h"

namespace ui {

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = core::Set<TFontStyle>;
using enum TFontStyle;

enum class TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };
using enum TFontPitch;

using TFontCharset = std::uint8_t;

inline constexpr auto kFontStyleNames = core::MakeEnumTable<TFontStyle>(
    "TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
inline constexpr auto kFontPitchNames =
    core::MakeEnumTable<TFontPitch>("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});

inline constexpr core::IntIdent kCharsetIdents[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};
inline constexpr core::IntegerType kCharsetPropertyType{0, 255, kCharsetIdents};

// The class library's default font.
constexpr std::string_view kDefaultFontName = "MS Sans Serif";
constexpr int kDefaultFontHeight = -11;

// Points to pixel height and back at pixelsPerInch, rounding halves away from zero:
// height -14 is 11 points, 11 points is height -15.
int FontHeightToSize(int height, int pixelsPerInch);
int FontSizeToHeight(int size, int pixelsPerInch);

// Faces matched are kept from run to run in `folder` (a name, without '/') under the user's
// cache folder ($XDG_CACHE_HOME, else ~/.cache), one file per program: a run whose faces are
// all kept never loads fontconfig's configuration. Named before the program's first text;
// nothing is kept without it. Raises core::Exception for a folder that is not a name.
void KeepFacesIn(const std::string& folder);

class TFont : public core::TPersistent {
 public:
  TFont();
  ~TFont() override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Negative: the em height in pixels; positive: the cell height. Within kCoordType, else
  // ERangeError.
  int Height() const { return height_; }
  void SetHeight(int height);
  // In points at PixelsPerInch; derived from Height. ERangeError for a size whose height
  // would lie outside kCoordType.
  int Size() const;
  void SetSize(int size);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset);
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int pixelsPerInch);

  // The handle of this font, made from its description when first asked for. The font keeps
  // owning it: do not delete it.
  HFONT Handle() const;
  // Takes the handle over (its description becomes this font's name, height, style, pitch and
  // charset; the colour stays) and deletes it once no font object uses it any more. A handle
  // that is not a live font is ignored; one whose height lies outside kCoordType raises
  // ERangeError and stays the caller's.
  void SetHandle(HFONT handle);

  // Copies another TFont's attributes, colour and handle included.
  void Assign(const core::TPersistent& source) override;
  std::string_view ClassName() const override { return "TFont"; }
  // Published: Charset, Color, Height, Name, Pitch, Size (not stored: Height is), Style.
  static const core::TClassInfo& StaticClassInfo();

  // Called after any attribute changed.
  std::function<void()> OnChange;

 private:
  class Resource;
  void Changed();
  void DescriptionChanged();

  std::string name_{kDefaultFontName};
  int height_ = kDefaultFontHeight;
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontPitch pitch_ = fpDefault;
  TFontCharset charset_ = DEFAULT_CHARSET;
  int pixelsPerInch_ = 96;
  // The handle in use, shared between fonts that were assigned from one another; made lazily.
  mutable std::shared_ptr<Resource> resource_;
};

}  // namespace ui
