#pragma once
// What a control tells a screen reader about itself (TControl::AccessibleDescription), and
// the caption as a screen reader reads it.

#include <optional>
#include <string>

#include "platform/accessible.h"

namespace ui {

using platform::AccessibleRole;

// A control's role, name and text. Its states (showing, enabled, focused...) and its place
// come from its properties; its children from its own.
struct TAccessibleDescription {
  // AccessibleRole::Unknown leaves the control out; a windowed control's children are
  // then read in its place.
  AccessibleRole role = AccessibleRole::Unknown;
  std::string name;
  // Read as the control's text (a label's caption), offsets in characters.
  std::optional<std::string> text;
  // Its action "click" clicks it as the mouse does (Click()).
  bool clickable = false;
};

// The caption as read: the '&' marking the accelerator character dropped, "&&" read as "&".
std::string ReadableCaption(const std::string& caption);

}  // namespace ui
