#pragma once
// How much larger than a 96 dpi screen's pixels the desktop wants everything drawn: from
// the program's scale variable, else from the Xft.dpi resource, else 1. Pure: the caller
// reads the environment and the resources and prints the warning.

#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace platform::x11 {

struct ScaleSetting {
  double scale = 1.0;
  // One line saying which value was ignored and why; empty when none was.
  std::string warning;
};

// variable: the environment variable's name, as the warning gives it; environment: its
// value, nullptr when unset. resources: the root window's RESOURCE_MANAGER text, nullptr
// when there is none. An empty variable counts as unset; a malformed or out-of-range value
// is passed over for the next source.
ScaleSetting ChooseScale(std::string_view variable, const char* environment, const char* resources);

// A plain decimal number, without sign, exponent or surrounding text but blanks.
std::optional<double> ParseDecimal(std::string_view text);

// The value of the resource `name` ("Xft.dpi") in resource-database text: one
// "name:<blanks>value" a line; the last one given counts.
std::optional<std::string_view> FindResource(std::string_view resources, std::string_view name);

}  // namespace platform::x11
