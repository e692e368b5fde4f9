#pragma once
// The offscreen display's side of the accessible tree: the tree the program published,
// read in the process as a screen reader would read it over the bus (extents on the
// screen), and every change announced, in order, for tests to check.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessible.h"

namespace platform {

// One object of the tree as a table row: its depth below the root and what it says.
struct AccessibleRow {
  int depth = 0;
  AccessibleId id = kNoAccessible;
  AccessibleNode node;
  Rect extents;  // on the screen
};

class AccessibleView {
 public:
  // Where a window's client area lies on the screen, nullopt for no such window.
  using WindowArea = std::function<std::optional<Rect>(WindowId)>;

  explicit AccessibleView(WindowArea area) : area_(std::move(area)) {}

  void Publish(AccessibleTree* tree) { tree_ = tree; }
  bool Published() const { return tree_ != nullptr; }
  void Record(const AccessibleEvent& event) { log_.push_back(event); }

  // The object as published, nullopt when it is gone or nothing is published.
  std::optional<AccessibleNode> Describe(AccessibleId id) const;
  // The object's extents on the screen, as a screen reader gets them.
  Rect Extents(const AccessibleNode& node) const;
  // The tree from the root down, depth first in reading order. Raises DisplayError when
  // a child listed is gone or names another parent: the tree would mislead a reader.
  std::vector<AccessibleRow> Rows() const;
  // The first object below the root with this role and name, kNoAccessible for none.
  AccessibleId Find(AccessibleRole role, const std::string& name) const;

  // Every change announced, oldest first.
  const std::vector<AccessibleEvent>& Log() const { return log_; }
  void ClearLog() { std::vector<AccessibleEvent>().swap(log_); }

 private:
  void AddRows(AccessibleId id, int depth, std::vector<AccessibleRow>& rows) const;

  WindowArea area_;
  AccessibleTree* tree_ = nullptr;
  std::vector<AccessibleEvent> log_;
};

}  // namespace platform
