/*
 * Turns the published tree into rows with screen extents, reading it afresh on each call. Rows
 * walks from the root through AddRows, which describes a node, appends it and recurses into its
 * children. Find searches the finished rows.
 */
#include "platform/headless/accessibleview.h"

#include "platform/display.h"

namespace platform {

std::optional<AccessibleNode> AccessibleView::Describe(AccessibleId id) const {
  AccessibleNode node;
  if (tree_ == nullptr || !tree_->Describe(id, node)) return std::nullopt;
  return node;
}

// With the client area at (100, 50), bounds at (10, 20) land at (110, 70); an unknown window gives
// an all-zero rectangle.
Rect AccessibleView::Extents(const AccessibleNode& node) const {
  const std::optional<Rect> client = area_(node.window);
  if (!client) return {};
  // Offscreen a window has no frame: a window object's extents are its client area.
  return {client->x + node.bounds.x, client->y + node.bounds.y, node.bounds.width,
          node.bounds.height};
}

std::vector<AccessibleRow> AccessibleView::Rows() const {
  std::vector<AccessibleRow> rows;
  if (tree_ != nullptr) AddRows(kAccessibleRoot, 0, rows);
  return rows;
}

void AccessibleView::AddRows(AccessibleId id, int depth, std::vector<AccessibleRow>& rows) const {
  std::optional<AccessibleNode> node = Describe(id);
  if (!node) throw DisplayError("accessible object " + std::to_string(id) + " is listed but gone");
  AccessibleRow row{depth, id, std::move(*node), {}};
  row.extents = Extents(row.node);
  // Copied because row is moved away next and the recursion may reallocate rows.
  const std::vector<AccessibleId> children = row.node.children;
  rows.push_back(std::move(row));
  for (AccessibleId child : children) {
    // An index survives that growth, and the child's own row lands here, ahead of its descendants.
    const std::size_t at = rows.size();
    AddRows(child, depth + 1, rows);
    if (rows[at].node.parent != id)
      throw DisplayError("accessible object " + std::to_string(child) + " is listed under " +
                         std::to_string(id) + " but names " + std::to_string(rows[at].node.parent) +
                         " as its parent");
  }
}

AccessibleId AccessibleView::Find(AccessibleRole role, const std::string& name) const {
  // Rows checks the whole tree first, so a broken one raises DisplayError even when a match
  // precedes the break.
  for (const AccessibleRow& row : Rows())
    if (row.depth > 0 && row.node.role == role && row.node.name == name) return row.id;
  return kNoAccessible;
}

}  // namespace platform
