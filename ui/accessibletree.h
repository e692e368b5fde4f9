#pragma once
// Internal: the application's accessible tree as the display publishes it: the application,
// the forms shown, and on each the controls that describe themselves, read from the
// controls each time a screen reader asks; and the changes controls and forms announce.

#include <string>

#include "platform/accessible.h"
#include "platform/display.h"

namespace ui {

class FormSite;
class TControl;

class AccessibleForms final : public platform::AccessibleTree {
 public:
  explicit AccessibleForms(const FormSite& site) : site_(site) {}

  bool Describe(platform::AccessibleId id, platform::AccessibleNode& node) const override;
  std::string ToolkitName() const override;
  std::string ToolkitVersion() const override;

  // The control an id names on the application's forms, or nullptr.
  TControl* Find(platform::AccessibleId id) const;

 private:
  const FormSite& site_;
};

// The control with this id on `root` (itself or below it), or nullptr.
TControl* FindAccessible(TControl& root, platform::AccessibleId id);

// The display the control's form shows on, while a screen reader may hear changes there
// (controls announce only then); nullptr otherwise.
platform::Display* AnnouncingDisplay(const TControl& control);
// Tells the display of a change to the control (or form).
void Announce(const TControl& control, platform::AccessibleChange change);
// The control's name or text changed from `name` and `text` (as described before).
void AnnounceCaption(const TControl& control, const std::string& name, const std::string& text);
// The control was shown or hidden on its parent, or put on or taken off it.
void AnnounceChild(const TControl& control, bool added);
// One of the shown control's states became `value`.
void AnnounceState(const TControl& control, platform::AccessibleState state, bool value);

}  // namespace ui
