#pragma once
// Writes components as a text form definition: each property its stored rule asks
// for, in declaration order, and the children each component lists, nested.

#include <string>

#include "core/classes.h"

namespace core {

// Raises EWriteError when a component to be written has no class description.
std::string WriteFormText(const TComponent& root);

// A string value as a definition spells it: quoted runs with doubled quotes, control
// characters as #13-style codes, and long texts split over lines with '+'.
std::string QuoteFormString(std::string_view text, int indent);

}  // namespace core
