/*
 * Picks the drawing scale from two texts, the environment variable first and the Xft.dpi resource
 * second, and stays at 1 when neither gives a usable number. Both go through ParseDecimal and the
 * same range check, but only the resource is converted from dpi and rounded. A warning about the
 * variable can accompany a scale taken from the resource.
 */
#include "platform/x11/scalesetting.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/x11/utf8.h"

namespace platform::x11 {

namespace {

constexpr double kReferenceDpi = 96.0;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A carriage return is dropped at the end only, for lines that end in CR LF.
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool InRange(double scale) {
  return scale >= kSmallestScale && scale <= kLargestScale;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  text = Trimmed(text);
  // The first character is checked because from_chars would also take a minus sign, "inf" or
  // "nan".
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // The fixed format stops before an exponent, so "1e2" leaves text over and is refused, as is
  // "1.5x".
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::string_view> FindResource(std::string_view resources, std::string_view name) {
  std::optional<std::string_view> found;
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != name) continue;
    // Views into the caller's text, which must outlive the result. An empty value still counts as
    // found.
    found = Trimmed(line.substr(colon + 1));
  }
  return found;
}

ScaleSetting ChooseScale(std::string_view variable, const char* environment,
                         const char* resources) {
  ScaleSetting setting;
  if (environment != nullptr && *environment != '\0') {
    const std::optional<double> scale = ParseDecimal(environment);
    if (scale && InRange(*scale)) {
      setting.scale = *scale;
      return setting;
    }
    setting.warning = "ignoring " + std::string(variable) + "='" + Excerpt(environment) +
                      "': it must be a number from 1 to 4, such as 1.5";
  }
  if (resources == nullptr) return setting;
  const std::optional<std::string_view> dpi = FindResource(resources, "Xft.dpi");
  if (!dpi) return setting;
  const std::optional<double> value = ParseDecimal(*dpi);
  // The nearest quarter: the steps desktops offer.
  const double scale = value ? std::round(*value / kReferenceDpi * 4.0) / 4.0 : 0.0;
  // The rounded scale is what gets tested: 110 dpi gives 110 / 96 * 4 = 4.58, which rounds to 5
  // and makes 1.25.
  if (value && InRange(scale)) {
    setting.scale = scale;
    return setting;
  }
  // Only the first value ignored is worth a line: the environment's, if it was set.
  if (setting.warning.empty())
    setting.warning = "ignoring the X resource Xft.dpi '" + Excerpt(*dpi) +
                      "': it must be a number of dots per inch from 96 to 384";
  return setting;
}

}  // namespace platform::x11
