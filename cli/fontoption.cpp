/*
 * Turns one comma-separated --font value into changes on a font the caller already holds. The text
 * is cut into fields, each parsed into a local that starts from the font's present value, or from
 * 0 for the height, and the setters run last. Errors leave through one helper as EUsage, with the
 * option's text in the message.
 */
#include "cli/fontoption.h"

#include <string>
#include <vector>

#include "cli/options.h"
#include "core/classes.h"
#include "core/sysutils.h"

namespace cli {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The parts are views into text, so they last only as long as its characters. Empty parts are
  // kept: "Arial,,bold" gives three, and an empty text gives one.
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

[[noreturn]] void Fail(std::string_view text, const std::string& what) {
  throw EUsage("--font '" + core::Excerpt(text) + "': " + what);
}

ui::TFontStyles StyleOf(std::string_view text, std::string_view field) {
  ui::TFontStyles styles;
  if (core::SameText(field, "regular")) return styles;
  for (std::string_view word : Split(field, '+')) {
    // The words are the identifiers without their prefix: bold is fsBold.
    auto style = ui::kFontStyleNames.Find("fs" + std::string(word));
    // A word that already has the prefix, such as fsBold, is looked up as fsfsBold above and is
    // found here as typed.
    if (!style) style = ui::kFontStyleNames.Find(word);
    if (!style) {
      Fail(text, "'" + core::Excerpt(word) +
                     "' is not a style (bold, italic, underline, strikeout, or regular)");
    }
    styles.Include(*style);
  }
  return styles;
}

}  // namespace

void ApplyFontOption(std::string_view text, ui::TFont& font) {
  const std::vector<std::string_view> fields = Split(text, ',');
  if (fields.size() > 4) Fail(text, "more than FAMILY,HEIGHT,STYLE,COLOUR");
  const auto field = [&](std::size_t i) {
    return i < fields.size() ? fields[i] : std::string_view();
  };
  // Every field is checked before the font changes.
  std::int32_t height = 0;
  // Zero is refused because 0 means that no height was given: below, -13 goes to SetHeight, 10 to
  // SetSize, and 0 to neither.
  if (!field(1).empty() && (!core::TryStrToInt(field(1), height) || height == 0)) {
    Fail(text, "'" + core::Excerpt(field(1)) +
                   "' is not a height (negative: pixels, positive: points; -13 or 10)");
  }
  const ui::TFontStyles style = field(2).empty() ? font.Style() : StyleOf(text, field(2));
  ui::TColor color = font.Color();
  if (!field(3).empty()) {
    try {
      color = ui::StringToColor(field(3));
    } catch (const core::EConvertError&) {
      Fail(text, "'" + core::Excerpt(field(3)) + "' is not a colour (clNavy, $0000FF)");
    }
  }

  try {
    if (!field(0).empty()) font.SetName(std::string(field(0)));
    if (height < 0) font.SetHeight(height);
    if (height > 0) font.SetSize(height);
    font.SetStyle(style);
    font.SetColor(color);
  } catch (const core::Exception& error) {
    // A value the font itself refuses (a height beyond what it allows).
    Fail(text, error.what());
  }
}

}  // namespace cli
