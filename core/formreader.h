#pragma once
// Gives a parsed form definition its meaning: creates the components it names,
// applies its values through the published setters, binds events, references and
// fields, and calls Loaded. On any error it undoes what it created.

#include <string_view>

#include "core/classes.h"
#include "core/formparser.h"

namespace core {

// Reads tree into root, whose class must be the one the tree names. Raises
// EReadError with the position of the fault; the components it created are then
// destroyed again, and root keeps its name and leaves the loading state.
void ReadFormTree(TComponent& root, const FormObject& tree, std::string_view sourceName);
// The same for a tree read once: its strings are handed to the properties, not copied, and
// the tree keeps what is left of them.
void ReadFormTree(TComponent& root, FormObject&& tree, std::string_view sourceName);

}  // namespace core
