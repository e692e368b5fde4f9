/*
 * Holds a font's description and turns it into a font handle only when one is asked for. Setters
 * that alter the description drop the handle and then notify, so the next Handle() call builds a
 * new one; colour and pixels per inch only notify, being no part of it. Fonts assigned from one
 * another share one counted hold on the handle, and a change to one of them leaves the others'
 * hold alone. SetHandle goes the other way and reads the description out of an existing handle.
 * Height is the stored measure, and Size is computed from it at the current pixels per inch.
 */
#include "graphics/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/sysutils.h"
#include "graphics/text/fonthandles.h"

namespace ui {

namespace {

// Exact in integers: no floating-point halves to lose. The operands are 32-bit values and
// their products, far from the ends of the 64-bit range.
std::int64_t RoundHalfAwayFromZero(std::int64_t numerator, std::int64_t denominator) {
  // Moves the sign to the numerator, so the magnitude below is divided by a positive number.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  // Doubling both sides adds the half without a fraction. Height -14 at 96 per inch is 1008 / 96 =
  // 10.5, worked as (2016 + 96) / 192 = 11.
  std::int64_t magnitude =
      ((numerator < 0 ? -numerator : numerator) * 2 + denominator) / (2 * denominator);
  return numerator < 0 ? -magnitude : magnitude;
}

// The minus makes a positive size an em height: 8 points at 96 per inch is 10.67 pixels, so -11.
// The result stays in 64 bits for SetSize to check before it is narrowed.
std::int64_t SizeToHeight(int size, int pixelsPerInch) {
  return -RoundHalfAwayFromZero(std::int64_t{size} * pixelsPerInch, 72);
}

}  // namespace

int FontHeightToSize(int height, int pixelsPerInch) {
  // Keeps a zero resolution from being a divisor; the opposite conversion divides by 72 and needs
  // no such test.
  if (pixelsPerInch <= 0) return 0;
  return Saturate(RoundHalfAwayFromZero(-std::int64_t{height} * 72, pixelsPerInch));
}

int FontSizeToHeight(int size, int pixelsPerInch) {
  return Saturate(SizeToHeight(size, pixelsPerInch));
}

// One hold on a font handle, shared by the fonts assigned from one another.
class TFont::Resource {
 public:
  // Retain and release are paired with this object's lifetime. Copying is barred because a copy
  // would release a second time without having retained.
  explicit Resource(FontObject& font) : font_(font) { RetainFont(font_); }
  ~Resource() { ReleaseFont(font_); }
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  FontObject& Font() const { return font_; }

 private:
  FontObject& font_;
};

TFont::TFont() = default;
TFont::~TFont() = default;

void TFont::Changed() {
  if (OnChange) OnChange();
}

// The hold goes before the notification, so a listener that calls Handle() gets a font made from
// the new values.
void TFont::DescriptionChanged() {
  resource_.reset();
  Changed();
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  DescriptionChanged();
}

void TFont::SetHeight(int height) {
  // Checked before anything is stored, so a refused height leaves the font as it was.
  core::RequireInRange(height, kCoordType, "Height");
  if (height == height_) return;
  height_ = height;
  DescriptionChanged();
}

int TFont::Size() const {
  return FontHeightToSize(height_, pixelsPerInch_);
}

void TFont::SetSize(int size) {
  std::int64_t height = SizeToHeight(size, pixelsPerInch_);
  // Tested here, while still in 64 bits, because the cast below could bring a huge height back
  // into range. At 96 per inch 750000 points is exactly -1000000 and passes; 750001 raises.
  if (height < kCoordType.min || height > kCoordType.max) {
    throw core::ERangeError("Size " + core::IntToStr(size) + " at " +
                            core::IntToStr(pixelsPerInch_) + " pixels per inch is a Height of " +
                            core::IntToStr(height) + ", outside " + core::IntToStr(kCoordType.min) +
                            ".." + core::IntToStr(kCoordType.max));
  }
  SetHeight(static_cast<int>(height));
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  DescriptionChanged();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();  // the colour is no part of the handle
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  DescriptionChanged();
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == charset_) return;
  charset_ = charset;
  DescriptionChanged();
}

void TFont::SetPixelsPerInch(int pixelsPerInch) {
  // Height and handle stay, and only Size reads differently: height -11 is 8 points at 96 per inch
  // and 7 at 120.
  if (pixelsPerInch <= 0 || pixelsPerInch == pixelsPerInch_) return;
  pixelsPerInch_ = pixelsPerInch;
  Changed();
}

HFONT TFont::Handle() const {
  // Reached on a const font, which is why resource_ is mutable. Fields not set below keep
  // LOGFONTA's defaults, so a handle made here is never turned.
  if (!resource_) {
    LOGFONTA lf;
    lf.lfHeight = height_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = charset_;
    lf.lfPitchAndFamily = pitch_ == fpFixed      ? FIXED_PITCH
                          : pitch_ == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
    // At most 31 bytes are copied, which leaves the array's last zero as terminator. A longer name
    // is cut in the handle only; name_ keeps it whole.
    std::size_t n = std::min(name_.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, name_.data(), n);
    resource_ = std::make_shared<Resource>(*LookUpFont(CreateFontIndirectA(&lf)));
  }
  return &resource_->Font();
}

void TFont::SetHandle(HFONT handle) {
  FontObject* font = LookUpFont(handle);
  // Taking the handle already held changes nothing and notifies nobody.
  if (font == nullptr || (resource_ && &resource_->Font() == font)) return;
  const LOGFONTA& lf = font->logfont;
  // The description becomes this font's, whose Height a form definition must be able to hold.
  core::RequireInRange(lf.lfHeight, kCoordType, "Height");
  // Holds the given font itself, so what the properties can't express, such as its escapement,
  // lasts until a description change drops the handle.
  resource_ = std::make_shared<Resource>(*font);
  // The length is bounded because a name filling all 32 bytes has no terminating zero.
  name_.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  height_ = lf.lfHeight;
  TFontStyles style;
  // Weights are reduced to two: 900 reads as bold and 600 as not. The handle keeps its real
  // weight, but one rebuilt later gets 700 or 400.
  if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (lf.lfItalic != 0) style.Include(fsItalic);
  if (lf.lfUnderline != 0) style.Include(fsUnderline);
  if (lf.lfStrikeOut != 0) style.Include(fsStrikeOut);
  style_ = style;
  charset_ = lf.lfCharSet;
  // The low two bits hold the pitch; the family bits above them are not kept.
  switch (lf.lfPitchAndFamily & 0x3) {
    case FIXED_PITCH:
      pitch_ = fpFixed;
      break;
    case VARIABLE_PITCH:
      pitch_ = fpVariable;
      break;
    default:
      pitch_ = fpDefault;
      break;
  }
  // Not DescriptionChanged, which would drop the handle just taken.
  Changed();
}

const core::TClassInfo& TFont::StaticClassInfo() {
  using T = TFont;
  // Built once, on first use. Storing Size beside Height could shift the height on reading: -14
  // gives 11 points, and setting 11 points gives -15.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TPersistent>("TFont")
          .Integer("Charset", &T::Charset, &T::SetCharset, kCharsetPropertyType, DEFAULT_CHARSET)
          .AlwaysStored()
          .Integer("Color", &T::Color, &T::SetColor, kColorPropertyType, clWindowText)
          .AlwaysStored()
          .Integer("Height", &T::Height, &T::SetHeight, kCoordType, kDefaultFontHeight)
          .AlwaysStored()
          .Text("Name", &T::Name, &T::SetName)
          .AlwaysStored()  // an empty one too, which would read back as the default face
          .Enum("Pitch", &T::Pitch, &T::SetPitch, kFontPitchNames, fpDefault)
          .AlwaysStored()  // as the others: a control starts from its parent's font
          .Integer("Size", &T::Size, &T::SetSize, kCoordType, 8)
          .NotStored()
          .Set("Style", &T::Style, &T::SetStyle, kFontStyleNames)
          .AlwaysStored()
          .Build();
  return info;
}

void TFont::Assign(const core::TPersistent& source) {
  const auto* font = dynamic_cast<const TFont*>(&source);
  if (font == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (font == this) return;
  bool same = name_ == font->name_ && height_ == font->height_ && style_ == font->style_ &&
              color_ == font->color_ && pitch_ == font->pitch_ && charset_ == font->charset_ &&
              pixelsPerInch_ == font->pixelsPerInch_;
  if (same) {
    // Nothing to see changes, but the handle is the other font's: one taken over with
    // SetHandle (a turned copy of the same face) must not outlive the copy.
    font->Handle();
    // The Handle() call has just filled the source's resource_, so both fonts now share one
    // handle.
    resource_ = font->resource_;
    return;
  }
  name_ = font->name_;
  height_ = font->height_;
  style_ = font->style_;
  color_ = font->color_;
  pitch_ = font->pitch_;
  charset_ = font->charset_;
  pixelsPerInch_ = font->pixelsPerInch_;
  // May be null if the source has made no handle yet; each font then makes its own when asked. The
  // fields are copied directly rather than through the setters, so OnChange runs once, with all of
  // them in place.
  resource_ = font->resource_;
  Changed();
}

}  // namespace ui
