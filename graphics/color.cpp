#include "graphics/color.h"

#include <array>
#include <cstdio>

#include "core/classes.h"
#include "core/sysutils.h"

namespace ui {

namespace {

// The classic desktop scheme, by system colour index.
constexpr std::array<TColor, 29> kClassicScheme = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application work space
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3D dark shadow
    RGB(192, 192, 192),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(192, 192, 192),  // (unused index 25)
    RGB(0, 0, 255),      // hot light
    RGB(16, 132, 208),   // gradient active caption
    RGB(181, 181, 181),  // gradient inactive caption
};

constexpr auto kIdents = [] {
  std::array<TColorIdent, std::size(kColorIdents)> idents{};
  for (std::size_t i = 0; i < idents.size(); ++i)
    idents[i] = TColorIdent{static_cast<TColor>(kColorIdents[i].value), kColorIdents[i].ident};
  return idents;
}();

// Aliases that read but are written under their first name.
constexpr TColorIdent kReadOnlyIdents[] = {
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if (IsSystemColor(color)) {
    auto index = static_cast<std::uint32_t>(color) & 0xFFu;
    if ((static_cast<std::uint32_t>(color) & 0x7FFFFF00u) != 0 || index >= kClassicScheme.size())
      return clBlack;
    return kClassicScheme[index];
  }
  return color & 0xFFFFFF;
}

std::span<const TColorIdent> ColorIdents() {
  return kIdents;
}

std::optional<std::string_view> ColorToIdent(TColor color) {
  for (const TColorIdent& ident : kIdents)
    if (ident.value == color) return ident.name;
  return std::nullopt;
}

std::optional<TColor> IdentToColor(std::string_view name) {
  for (const TColorIdent& ident : kIdents)
    if (core::SameText(ident.name, name)) return ident.value;
  for (const TColorIdent& ident : kReadOnlyIdents)
    if (core::SameText(ident.name, name)) return ident.value;
  return std::nullopt;
}

std::string ColorToString(TColor color) {
  if (auto name = ColorToIdent(color)) return std::string(*name);
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

TColor StringToColor(std::string_view text) {
  if (auto color = IdentToColor(text)) return *color;
  // "$" and up to eight hexadecimal digits, the top bit included, as ColorToString writes.
  if (text.size() >= 2 && text.size() <= 9 && text[0] == '$') {
    std::uint32_t bits = 0;
    bool hex = true;
    for (char c : text.substr(1)) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) hex = false;
      bits = bits << 4 | static_cast<std::uint32_t>(digit & 0xF);
    }
    if (hex) return static_cast<TColor>(bits);
  }
  std::int32_t value = 0;
  if (core::TryStrToInt(text, value)) return value;
  throw core::EConvertError("'" + core::Excerpt(text) + "' is not a valid colour");
}

}  // namespace ui
