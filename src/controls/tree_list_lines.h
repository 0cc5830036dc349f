// The tree lines of one row, for any tree whose nodes hold `parent` (a raw pointer, null for a
// root), `children` (a vector of unique_ptr, in order) and `indent` (1 for a root): the generic
// TreeListModel uses it, and so can an adapter that shows another tree of that shape.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace controls {

// Entry i (0 … indent − 1): whether the line at level i + 1 runs on below the row, that is whether
// the node (i + 1 == indent) or its ancestor at that level has a following sibling. `roots` are the
// siblings of the root nodes.
template <class Node>
std::vector<bool> tree_line_continues(const Node& node, const std::vector<std::unique_ptr<Node>>& roots) {
  std::vector<bool> out(static_cast<size_t>(node.indent > 0 ? node.indent : 0), false);
  const Node* n = &node;
  for (int level = node.indent; level >= 1 && n; --level, n = n->parent) {
    const auto& siblings = n->parent ? n->parent->children : roots;
    out[static_cast<size_t>(level - 1)] = !siblings.empty() && siblings.back().get() != n;
  }
  return out;
}

}  // namespace controls
