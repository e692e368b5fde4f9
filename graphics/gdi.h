#pragma once
// The few Windows-style drawing calls the controls make directly, and the types they take:
// rectangles, font descriptions and handles, DrawTextA, Frame3D.

#include <climits>
#include <cstdint>
#include <string_view>

#include "core/identtables.h"
#include "graphics/color.h"

namespace ui {

class TCanvas;

// A device context: what a canvas hands to DrawTextA. Owned by its canvas.
struct DeviceContext;
using HDC = DeviceContext*;

// A font handle: a font description (LOGFONTA) that the canvas can draw with.
struct FontObject;
using HFONT = FontObject*;
using HGDIOBJ = void*;

// The range of positions and sizes the class library computes with: control bounds, client
// sizes, font heights, margins and measured text all lie in -kCoordLimit..kCoordLimit, far
// beyond any screen. Inside it no sum of a few positions and sizes can overflow; the form
// reader and the setters refuse values outside it.
constexpr std::int32_t kCoordLimit = 1'000'000;
inline constexpr core::IntegerType kCoordType{-kCoordLimit, kCoordLimit};

// A 64-bit result brought back into 32 bits, at the nearest end of the range. The rectangle
// helpers below use it, so that no rectangle arithmetic overflows whatever its values; far
// outside every surface, a saturated edge draws as the exact one would: nothing.
constexpr std::int32_t Saturate(std::int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// value held to -kCoordLimit..kCoordLimit: for sizes that are measured rather than set.
constexpr std::int32_t ClampCoord(std::int64_t value) {
  if (value > kCoordLimit) return kCoordLimit;
  if (value < -kCoordLimit) return -kCoordLimit;
  return static_cast<std::int32_t>(value);
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  bool operator==(const TSize&) const = default;
};

// Right and bottom are exclusive: (0, 0, 2, 1) covers two pixels.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  constexpr std::int32_t Width() const { return Saturate(std::int64_t{Right} - Left); }
  constexpr std::int32_t Height() const { return Saturate(std::int64_t{Bottom} - Top); }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(TPoint p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
  bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return TRect{left, top, right, bottom};
}
constexpr TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) {
  return TRect{left, top, Saturate(std::int64_t{left} + width),
               Saturate(std::int64_t{top} + height)};
}
constexpr TPoint Point(std::int32_t x, std::int32_t y) {
  return TPoint{x, y};
}

// Moves the left and right edges out by dx and the top and bottom by dy (in, when negative);
// like OffsetRect, saturating at the ends of the 32-bit range.
bool InflateRect(TRect& rect, int dx, int dy);
bool OffsetRect(TRect& rect, int dx, int dy);
// The common part of a and b; an empty rectangle (all zero) when they do not meet.
TRect IntersectRect(const TRect& a, const TRect& b);

// Draws `width` one-pixel rings just inside rect, top and left edges in topColor, right and
// bottom edges in bottomColor (which owns the top-right and bottom-left corners), moving rect
// in by one pixel per ring. Sets the canvas pen width to 1.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

// DrawTextA as a disabled control shows its text: engraved, a copy in clBtnHighlight one
// pixel right and down, then one in clBtnShadow in place. Leaves the canvas font in
// clBtnShadow.
void DrawEngravedText(TCanvas& canvas, std::string_view text, TRect& rect, unsigned format);

constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_EXTERNALLEADING = 0x200;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;

// Draws UTF-8 text (length in bytes, or -1 up to a terminating zero) into rect on the device
// context, in its font, text colour and background mode. With DT_CALCRECT it draws nothing and
// sets rect's right and bottom to the size the text needs. Returns the height of the text, 0
// on failure (no device context, no rectangle, no text).
int DrawTextA(HDC dc, const char* text, int length, TRect* rect, unsigned format);

constexpr int LF_FACESIZE = 32;

constexpr std::int32_t FW_DONTCARE = 0;
constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_BOLD = 700;

constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;

constexpr std::uint8_t OUT_DEFAULT_PRECIS = 0;
constexpr std::uint8_t OUT_TT_PRECIS = 4;
constexpr std::uint8_t OUT_TT_ONLY_PRECIS = 7;
constexpr std::uint8_t CLIP_DEFAULT_PRECIS = 0;
constexpr std::uint8_t DEFAULT_QUALITY = 0;

constexpr std::uint8_t DEFAULT_PITCH = 0;
constexpr std::uint8_t FIXED_PITCH = 1;
constexpr std::uint8_t VARIABLE_PITCH = 2;

// The Windows font description, field for field (60 bytes). lfHeight < 0 is the em height in
// pixels, > 0 the cell height; lfEscapement turns the text counter-clockwise, in tenths of a
// degree; lfFaceName is a zero-terminated family name.
struct LOGFONTA {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = FW_NORMAL;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = DEFAULT_CHARSET;
  std::uint8_t lfOutPrecision = OUT_DEFAULT_PRECIS;
  std::uint8_t lfClipPrecision = CLIP_DEFAULT_PRECIS;
  std::uint8_t lfQuality = DEFAULT_QUALITY;
  std::uint8_t lfPitchAndFamily = DEFAULT_PITCH;
  char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONTA) == 60);

// A new font handle for the description, nullptr when there is none. The caller owns it until
// it deletes it or hands it to a TFont (TFont::SetHandle).
HFONT CreateFontIndirectA(const LOGFONTA* logfont);
// Copies the object's description (a LOGFONTA for a font) into buffer, at most size bytes.
// Returns the bytes copied; with a null buffer, the size the description needs; 0 for a
// handle that is not a live object.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
// Frees the object. False when it is not a live object, or a font object still uses it.
bool DeleteObject(HGDIOBJ object);

// How many font handles are alive: for tests that check nothing is leaked.
int LiveFontHandleCount();

// The text metrics of the device context's font, as the classic desktop computes them.
struct TEXTMETRICA {
  std::int32_t tmHeight = 0;  // ascent + descent: the cell height
  std::int32_t tmAscent = 0;
  std::int32_t tmDescent = 0;
  std::int32_t tmInternalLeading = 0;  // cell height minus em height
  std::int32_t tmExternalLeading = 0;
  std::int32_t tmAveCharWidth = 0;
  std::int32_t tmMaxCharWidth = 0;
  std::int32_t tmWeight = 0;
};
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

}  // namespace ui
