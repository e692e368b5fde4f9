/*
 * Turns changes of the accessible tree into ordered lists of AT-SPI signals. Translate handles one
 * change at a time, and Replay rebuilds the whole story from the tree for a listener that has just
 * arrived. Both go through the same private steps, which share a memory of the windows announced,
 * the active window and the focused object. That memory suppresses repeats and supplies the
 * closing signals for what was active or focused before. A window has to be shown before it can be
 * activated, and focus counts only while a window is active.
 */
#include "platform/atspi/announcer.h"

#include <algorithm>

#include "platform/atspi/textoffsets.h"

namespace platform::atspi {
namespace {

Signal State(AccessibleId source, const char* state, bool on) {
  return {source, "Object", "StateChanged", state, on ? 1 : 0, 0, Signal::Data::Number, 0, {}};
}

Signal Window(AccessibleId source, const char* member) {
  return {source, "Window", member, {}, 0, 0, Signal::Data::Text, 0, {}};
}

Signal Children(AccessibleId parent, const char* how, int index, AccessibleId child) {
  return {parent, "Object", "ChildrenChanged", how, index, 0, Signal::Data::Object, child, {}};
}

// Reports a text as deleted or inserted whole, from offset 0. The length is counted in characters
// by CharacterCount, not in bytes as text.size() would give.
Signal Text(AccessibleId source, const char* how, const std::string& text) {
  return {source,
          "Object",
          "TextChanged",
          how,
          0,
          static_cast<int>(CharacterCount(text)),
          Signal::Data::Text,
          0,
          text};
}

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a state is added. The empty string is for a value outside the enumeration.
const char* StateName(AccessibleState state) {
  switch (state) {
    case AccessibleState::Active:
      return "active";
    case AccessibleState::Enabled:
      return "enabled";
    case AccessibleState::Sensitive:
      return "sensitive";
    case AccessibleState::Focusable:
      return "focusable";
    case AccessibleState::Focused:
      return "focused";
    case AccessibleState::Modal:
      return "modal";
    case AccessibleState::Showing:
      return "showing";
    case AccessibleState::Visible:
      return "visible";
  }
  return "";
}

int IndexOf(const std::vector<AccessibleId>& list, AccessibleId id) {
  const auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

std::vector<Signal> Announcer::Translate(const AccessibleEvent& event, const AccessibleTree& tree) {
  std::vector<Signal> out;
  AccessibleNode node;
  switch (event.change) {
    case AccessibleChange::Shown:
      Show(event.object, tree, out);
      break;
    case AccessibleChange::Hidden:
      Hide(event.object, out);
      break;
    case AccessibleChange::Activated:
      // A window not yet announced is ignored, because clients would hear of an object they were
      // never told about. Its Shown event must therefore come first.
      if (IndexOf(windows_, event.object) >= 0) Activate(event.object, out);
      break;
    case AccessibleChange::Deactivated:
      Deactivate(event.object, out);
      break;
    case AccessibleChange::Focused:
      // Only the active window's focus is a screen reader's focus.
      if (active_ != kNoAccessible && tree.Describe(event.object, node) &&
          node.states.Has(AccessibleState::Focused)) {
        Focus(event.object, out);
      }
      break;
    case AccessibleChange::NameChanged:
      if (tree.Describe(event.object, node)) {
        out.push_back({event.object, "Object", "PropertyChange", "accessible-name", 0, 0,
                       Signal::Data::Text, 0, node.name});
      }
      break;
    case AccessibleChange::TextChanged:
      if (tree.Describe(event.object, node) && node.hasText) {
        // The old text goes out before the new one: from "ab" to "abc" gives delete "ab", then
        // insert "abc". An empty side is left out, so filling an empty field gives only the
        // insert.
        if (!event.previous.empty()) out.push_back(Text(event.object, "delete", event.previous));
        if (!node.text.empty()) out.push_back(Text(event.object, "insert", node.text));
      }
      break;
    case AccessibleChange::ChildAdded:
      if (tree.Describe(event.object, node)) {
        out.push_back(
            Children(event.object, "add", IndexOf(node.children, event.child), event.child));
      }
      break;
    case AccessibleChange::ChildRemoved:
      // Forgotten without a "focused" signal, so that a later Focus or Deactivate doesn't send one
      // for an object that is gone.
      if (event.child == focused_) focused_ = kNoAccessible;
      out.push_back(Children(event.object, "remove", -1, event.child));
      break;
    case AccessibleChange::StateChanged:
      out.push_back(State(event.object, StateName(event.state), event.value));
      break;
  }
  return out;
}

void Announcer::Show(AccessibleId window, const AccessibleTree& tree, std::vector<Signal>& out) {
  AccessibleNode root;
  if (IndexOf(windows_, window) >= 0 || !tree.Describe(kAccessibleRoot, root)) return;
  const int index = IndexOf(root.children, window);
  if (index < 0) return;  // hidden again before it was announced
  // Kept in the root's order, so that a later index is right too.
  auto at = windows_.begin();
  // With root children A, B, C and windows_ holding A and C, showing B (index 1) passes A and
  // stops at C, which gives A, B, C. A window that has left the root has index -1 and is passed
  // over.
  while (at != windows_.end() && IndexOf(root.children, *at) < index)
    ++at;
  windows_.insert(at, window);
  out.push_back(Children(kAccessibleRoot, "add", index, window));
  out.push_back(Window(window, "Create"));
  out.push_back(State(window, "showing", true));
  out.push_back(State(window, "visible", true));
}

void Announcer::Hide(AccessibleId window, std::vector<Signal>& out) {
  // The position comes from windows_ and not from the tree, which may no longer list the window.
  // Deactivate below doesn't touch windows_, so the index still holds at the erase.
  const int index = IndexOf(windows_, window);
  if (index < 0) return;
  Deactivate(window, out);
  out.push_back(State(window, "showing", false));
  out.push_back(State(window, "visible", false));
  out.push_back(Window(window, "Destroy"));
  out.push_back(Children(kAccessibleRoot, "remove", index, window));
  windows_.erase(windows_.begin() + index);
}

void Announcer::Activate(AccessibleId window, std::vector<Signal>& out) {
  if (active_ == window) return;
  // Must come before active_ is set, since Deactivate clears it and acts only on the window that
  // is active at that moment.
  if (active_ != kNoAccessible) Deactivate(active_, out);
  active_ = window;
  out.push_back(State(window, "active", true));
  out.push_back(Window(window, "Activate"));
}

void Announcer::Deactivate(AccessibleId window, std::vector<Signal>& out) {
  if (active_ != window || window == kNoAccessible) return;
  // The focus is taken away before the window stops being active, the reverse of the order in
  // which they were given.
  if (focused_ != kNoAccessible) out.push_back(State(focused_, "focused", false));
  focused_ = kNoAccessible;
  active_ = kNoAccessible;
  out.push_back(State(window, "active", false));
  out.push_back(Window(window, "Deactivate"));
}

void Announcer::Focus(AccessibleId object, std::vector<Signal>& out) {
  if (focused_ == object) return;
  if (focused_ != kNoAccessible) out.push_back(State(focused_, "focused", false));
  focused_ = object;
  out.push_back(State(object, "focused", true));
  out.push_back({object, "Focus", "Focus", {}, 0, 0, Signal::Data::Number, 0, {}});
}

std::vector<Signal> Announcer::Replay(const AccessibleTree& tree) {
  // Without this, Show would return early for the windows it already knows and the new listener
  // would hear nothing of them.
  Forget();
  std::vector<Signal> out;
  AccessibleNode root;
  if (!tree.Describe(kAccessibleRoot, root)) return out;
  AccessibleNode node;
  for (AccessibleId window : root.children) {
    Show(window, tree, out);
    if (!tree.Describe(window, node) || !node.states.Has(AccessibleState::Active)) continue;
    Activate(window, out);
    // The focused object, depth first.
    std::vector<AccessibleId> pending = node.children;
    while (!pending.empty()) {
      const AccessibleId id = pending.back();
      pending.pop_back();
      if (!tree.Describe(id, node)) continue;
      if (node.states.Has(AccessibleState::Focused)) {
        Focus(id, out);
        break;
      }
      // Pushed in reverse so that the first child is taken next: children 4, 5, 6 go in as 6, 5,
      // 4, and 4 comes off the back.
      pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
  }
  return out;
}

void Announcer::Forget() {
  windows_.clear();
  active_ = kNoAccessible;
  focused_ = kNoAccessible;
}

}  // namespace platform::atspi
