/*
 * Answers the display's questions about accessible objects by id and tells it of changes. Describe
 * finds the control by searching the forms afresh on each call, so no node is stored that could go
 * stale. Described decides which controls appear; one that does not is skipped, and its children
 * move up to the nearest ancestor that does. Describe and AnnounceChild both follow this rule, so
 * the parents, children and events a reader receives agree. The announcing functions first ask
 * AnnouncingDisplay for a listener and do nothing without one.
 */
#include "ui/accessibletree.h"

#include <algorithm>
#include <vector>

#include "graphics/devicepixels.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/formsite.h"
#include "ui/librarykey.h"

namespace ui {
namespace {

using platform::AccessibleId;
using platform::AccessibleNode;
using platform::AccessibleState;

// A form counts whatever role it gives, so the climb from a control to its described ancestor
// stops at its form at the latest.
bool Described(const TControl& control) {
  return dynamic_cast<const TForm*>(&control) != nullptr ||
         control.AccessibleDescription().role != AccessibleRole::Unknown;
}

// The visible children that describe themselves, those of a control left out in its place,
// top to bottom and left to right as a reader scans them.
void AddChildren(const TControl& control, std::vector<const TControl*>& out) {
  const auto* windowed = dynamic_cast<const TWinControl*>(&control);
  if (windowed == nullptr) return;
  std::vector<const TControl*> children;
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    const TControl* child = windowed->Controls(i);
    // A hidden child takes its whole subtree with it, including children that would have moved up.
    if (!child->Visible()) continue;
    if (Described(*child)) {
      children.push_back(child);
    } else {
      AddChildren(*child, children);
    }
  }
  // Positions are compared in form coordinates because children that moved up come from different
  // parents. Corners (50,5), (0,20) and (10,5) are read as (10,5), (50,5), (0,20); controls with
  // the same corner keep their Controls order.
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    const TPoint pa = a->CornerInForm();
    const TPoint pb = b->CornerInForm();
    return pa.Y != pb.Y ? pa.Y < pb.Y : pa.X < pb.X;
  });
  out.insert(out.end(), children.begin(), children.end());
}

// One disabled ancestor is enough to make the control count as disabled.
bool EnabledChain(const TControl& control) {
  for (const TControl* c = &control; c != nullptr; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

}  // namespace

// Searches depth first, a control before its children, and passes through hidden and undescribed
// controls too; callers that care must check the result, as Describe does.
TControl* FindAccessible(TControl& control, AccessibleId id) {
  if (control.AccessibleId() == id) return &control;
  if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
    for (int i = 0; i < windowed->ControlCount(); ++i)
      if (TControl* found = FindAccessible(*windowed->Controls(i), id)) return found;
  }
  return nullptr;
}

TControl* AccessibleForms::Find(AccessibleId id) const {
  for (TForm* form : site_.Forms())
    if (TControl* found = FindAccessible(*form, id)) return found;
  return nullptr;
}

bool AccessibleForms::Describe(AccessibleId id, AccessibleNode& node) const {
  // Clears whatever the caller's node held, so fields not set below keep their defaults, also when
  // the answer is false.
  node = AccessibleNode{};
  if (id == platform::kAccessibleRoot) {
    node.role = AccessibleRole::Application;
    node.name = site_.App().Title();
    // Forms not showing are left out of the list, but Find still reaches them, so their ids can be
    // described.
    for (const TForm* form : site_.Forms())
      if (form->Showing()) node.children.push_back(form->AccessibleId());
    return true;
  }
  const TControl* control = Find(id);
  if (control == nullptr || !Described(*control)) return false;
  TAccessibleDescription description = control->AccessibleDescription();
  node.role = description.role;
  node.name = std::move(description.name);
  node.hasText = description.text.has_value();
  if (description.text) node.text = std::move(*description.text);
  node.clickable = description.clickable;

  const TForm* form = control->ParentForm();
  const double scale = site_.Display().Scale();
  if (form != nullptr) node.window = form->WindowHandle();
  // Bounds are relative to the form's client area: a form starts at 0,0 and its controls at their
  // corner within it. Both are converted to device pixels with the display's scale.
  if (control == form) {
    node.parent = platform::kAccessibleRoot;
    node.bounds = DeviceRect(Rect(0, 0, form->ClientWidth(), form->ClientHeight()), scale);
  } else {
    // Climbs past undescribed parents, the reverse of how AddChildren moves children up; the two
    // must skip the same controls or parent and child links would disagree.
    const TControl* parent = control->Parent();
    while (parent != nullptr && !Described(*parent))
      parent = parent->Parent();
    node.parent = parent != nullptr ? parent->AccessibleId() : platform::kNoAccessible;
    const TPoint corner = control->CornerInForm();
    node.bounds =
        DeviceRect(Bounds(corner.X, corner.Y, control->Width(), control->Height()), scale);
  }
  std::vector<const TControl*> children;
  AddChildren(*control, children);
  for (const TControl* child : children)
    node.children.push_back(child->AccessibleId());

  // An enabled button on a disabled panel reports both Enabled and Sensitive as off.
  const bool enabled = EnabledChain(*control);
  const bool formActive = form != nullptr && site_.Active() == form;
  node.states.Set(AccessibleState::Visible, control->Visible())
      .Set(AccessibleState::Showing, control->Showing())
      .Set(AccessibleState::Enabled, enabled)
      .Set(AccessibleState::Sensitive, enabled);
  if (control == form) {
    node.states.Set(AccessibleState::Active, formActive).Set(AccessibleState::Modal, form->Modal());
  } else if (const auto* windowed = dynamic_cast<const TWinControl*>(control)) {
    // A form in the background may keep its ActiveControl, so focus is reported only on the active
    // form. formActive is false when form is null, which guards the dereference after it.
    node.states.Set(AccessibleState::Focusable, windowed->TabStop() && windowed->CanFocus())
        .Set(AccessibleState::Focused, formActive && form->ActiveControl() == windowed);
  }
  return true;
}

std::string AccessibleForms::ToolkitName() const {
  return "TimedMsg";
}

std::string AccessibleForms::ToolkitVersion() const {
  return TIMEDMSG_VERSION;
}

platform::Display* AnnouncingDisplay(const TControl& control) {
  TForm* form = control.ParentForm();
  platform::Display* display = form != nullptr ? form->Host(LibraryKey{}).Display() : nullptr;
  return display != nullptr && display->Announcing() ? display : nullptr;
}

// Unlike the functions below, this does not check that the control is showing, so it can also
// report changes on hidden ones.
void Announce(const TControl& control, platform::AccessibleChange change) {
  platform::Display* display = AnnouncingDisplay(control);
  if (display == nullptr) return;
  platform::AccessibleEvent event;
  event.change = change;
  event.object = control.AccessibleId();
  display->Announce(event);
}

// Call this after the change, with the old name and text, since they are compared with the present
// description. If both differ, two events go out, the name first; only the text event carries the
// previous value.
void AnnounceCaption(const TControl& control, const std::string& name, const std::string& text) {
  platform::Display* display = AnnouncingDisplay(control);
  if (display == nullptr || !control.Showing() || !Described(control)) return;
  const TAccessibleDescription now = control.AccessibleDescription();
  platform::AccessibleEvent event;
  event.object = control.AccessibleId();
  if (now.name != name) {
    event.change = platform::AccessibleChange::NameChanged;
    display->Announce(event);
  }
  if (now.text && *now.text != text) {
    event.change = platform::AccessibleChange::TextChanged;
    event.previous = text;
    display->Announce(event);
  }
}

// The value is passed on as given, not read back from the control, so the caller must supply the
// new one.
void AnnounceState(const TControl& control, platform::AccessibleState state, bool value) {
  platform::Display* display = AnnouncingDisplay(control);
  if (display == nullptr || !control.Showing()) return;
  platform::AccessibleEvent event;
  event.change = platform::AccessibleChange::StateChanged;
  event.object = control.AccessibleId();
  event.state = state;
  event.value = value;
  display->Announce(event);
}

// Needs Parent() to be still set: a removal announced after the control has left its parent would
// return here without an event.
void AnnounceChild(const TControl& control, bool added) {
  platform::Display* display = AnnouncingDisplay(control);
  if (display == nullptr || control.Parent() == nullptr || !control.Parent()->Showing()) return;
  const TControl* parent = control.Parent();
  while (parent != nullptr && !Described(*parent))
    parent = parent->Parent();
  if (parent == nullptr) return;
  platform::AccessibleEvent event;
  event.change =
      added ? platform::AccessibleChange::ChildAdded : platform::AccessibleChange::ChildRemoved;
  event.object = parent->AccessibleId();
  // An undescribed control is unknown to the reader, so the children it lends to the ancestor are
  // announced instead. Removing such a panel with two visible, described buttons sends two
  // ChildRemoved events.
  std::vector<const TControl*> lifted;
  if (Described(control)) {
    lifted.push_back(&control);
  } else {
    AddChildren(control, lifted);
  }
  for (const TControl* child : lifted) {
    event.child = child->AccessibleId();
    display->Announce(event);
  }
}

}  // namespace ui
