/*
 * Keeps a tree of owned nodes beside a flat list of the shown ones in display order, so the
 * control can address nodes by row number. Changes that alter which nodes are shown end in
 * renumber, which rebuilds shown_ from the roots and rewrites every row, then notify tells the
 * listener. Row pictures come from row_of_node, which derives the tree lines through
 * tree_line_continues.
 */
#include "controls/tree_list_model.h"

#include "controls/tree_list_lines.h"

namespace controls {
namespace {

// Preorder: a node is listed before its children, and a collapsed node's whole subtree is skipped.
void collect_shown(const std::vector<std::unique_ptr<TreeListNode>>& list, std::vector<TreeListNode*>& out) {
  for (const auto& node : list) {
    out.push_back(node.get());
    if (!node->collapsed) collect_shown(node->children, out);
  }
}

// Reaches hidden nodes too, so a node that leaves the shown list reads −1 rather than a stale row.
void forget_rows(const std::vector<std::unique_ptr<TreeListNode>>& list) {
  for (const auto& node : list) {
    node->row = -1;
    forget_rows(node->children);
  }
}

// Leaves keep collapsed false; every node with children below is marked, so a later expand_node
// reveals one level at a time.
void collapse_all(TreeListNode& node) {
  if (node.children.empty()) return;
  node.collapsed = true;
  for (const auto& child : node.children) collapse_all(*child);
}

}  // namespace

// Only ancestors count; the node's own collapsed flag hides its children, not itself.
bool is_shown(const TreeListNode* node) {
  if (!node) return false;
  for (const TreeListNode* p = node->parent; p; p = p->parent) {
    if (p->collapsed) return false;
  }
  return true;
}

int count_row_of(const std::vector<std::unique_ptr<TreeListNode>>& roots, const TreeListNode* node) {
  if (!is_shown(node)) return -1;
  // Example: roots A (expanded, children A1, A2) and B; the walk passes A, A1 and A2 before B, so
  // B's row is 3.
  int row = 0;
  // Walks in display order and stops at the node.
  std::function<bool(const std::vector<std::unique_ptr<TreeListNode>>&)> walk =
      [&](const std::vector<std::unique_ptr<TreeListNode>>& list) {
        for (const auto& n : list) {
          if (n.get() == node) return true;
          ++row;
          if (!n->collapsed && walk(n->children)) return true;
        }
        return false;
      };
  return walk(roots) ? row : -1;
}

std::vector<TreeListNode*> shown_nodes(const std::vector<std::unique_ptr<TreeListNode>>& roots) {
  std::vector<TreeListNode*> out;
  collect_shown(roots, out);
  return out;
}

TreeListRow row_of_node(const TreeListNode& node, const std::vector<std::unique_ptr<TreeListNode>>& roots) {
  TreeListRow r;
  r.level = node.indent;
  r.has_children = !node.children.empty();
  r.expanded = r.has_children && !node.collapsed;
  r.checked = node.item.checked;
  r.image = node.item.image;
  r.fill = node.item.fill;
  r.texts.reserve(node.item.cells.size() + 1);
  r.texts.append(node.item.name);
  r.texts.append(node.item.cells);
  for (const auto& [key, kind] : node.item.cell_kinds) {
    // The key is column − 1, so bit key + 1 marks the display column: key 0 sets bit 1; keys whose
    // bit would fall outside 32 bits are dropped.
    if (kind == kChoiceCellKind && key + 1 >= 0 && key + 1 < 32) r.choice_columns |= 1u << (key + 1);
  }
  r.continues = tree_line_continues(node, roots);
  return r;
}

TreeListNode* TreeListModel::insert_root(TreeListItem item) {
  auto node = std::make_unique<TreeListNode>();
  node->item = std::move(item);
  node->indent = 1;
  TreeListNode* raw = node.get();
  roots_.push_back(std::move(node));
  ++node_count_;
  // A new root is always last in display order, so its row is the current count and no renumber is
  // needed.
  raw->row = static_cast<int>(shown_.size());
  shown_.push_back(raw);
  notify();
  return raw;
}

TreeListNode* TreeListModel::insert_child(TreeListNode* parent, TreeListItem item, bool show) {
  if (!parent) return nullptr;
  auto node = std::make_unique<TreeListNode>();
  node->item = std::move(item);
  node->parent = parent;
  node->indent = parent->indent + 1;
  TreeListNode* raw = node.get();
  parent->children.push_back(std::move(node));
  ++node_count_;
  if (!show) {
    // Collapsing the parent also hides children it already showed, hence the renumber; an already
    // collapsed parent shows no change.
    if (!parent->collapsed) {
      parent->collapsed = true;
      renumber();
    }
  } else if (is_shown(parent) && !parent->collapsed) {
    renumber();
  }
  notify();
  return raw;
}

void TreeListModel::update_row(TreeListNode* node, TreeListItem item) {
  if (!node) return;
  node->item = std::move(item);
  if (is_shown(node)) notify();
}

int TreeListModel::expand_node(TreeListNode* node) {
  if (!node || node->children.empty() || !node->collapsed) return -1;
  node->collapsed = false;
  // Children come back collapsed: collapsing hid every level below.
  renumber();
  notify();
  // The row of the last direct child, not of any descendant below it.
  return is_shown(node) ? node->children.back()->row : -1;
}

void TreeListModel::collapse_node(TreeListNode* node) {
  if (!node || node->children.empty()) return;
  collapse_all(*node);
  renumber();
  notify();
}

void TreeListModel::expand_all(TreeListNode* node) {
  if (!node) return;
  std::function<void(TreeListNode&)> open = [&](TreeListNode& n) {
    if (!n.children.empty()) n.collapsed = false;
    for (const auto& child : n.children) open(*child);
  };
  open(*node);
  renumber();
  notify();
}

void TreeListModel::select_node(TreeListNode* node) {
  // Reselecting the current node sends no notification.
  if (!node || !is_shown(node) || node == selected_) return;
  selected_ = node;
  notify();
}

void TreeListModel::clear() {
  // Dropped before the nodes are destroyed so no pointer into them remains.
  selected_ = nullptr;
  shown_.clear();
  roots_.clear();
  node_count_ = 0;
  notify();
}

TreeListNode* TreeListModel::node_at_row(int row) const {
  return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(row)] : nullptr;
}

TreeListRow TreeListModel::Row(int row) const {
  const TreeListNode* node = node_at_row(row);
  return node ? row_of_node(*node, roots_) : TreeListRow{};
}

void TreeListModel::SetChecked(int row, bool checked) {
  if (TreeListNode* node = node_at_row(row)) {
    node->item.checked = checked;
    notify();
  }
}

QStringList TreeListModel::Choices(int row, int column) const {
  const TreeListNode* node = node_at_row(row);
  if (!node) return {};
  // Popup lists use the cell_kinds keys, so column 0 (the name) looks up key −1.
  const auto it = node->item.popup_lists.find(column - 1);
  return it == node->item.popup_lists.end() ? QStringList() : it->second;
}

void TreeListModel::StoreCellText(int row, int column, const QString& text) {
  TreeListNode* node = node_at_row(row);
  if (!node || column < 0) return;
  if (column == 0) {
    node->item.name = text;
  } else {
    const int index = column - 1;
    while (node->item.cells.size() <= index) node->item.cells.append(QString());
    node->item.cells[index] = text;
  }
  notify();
}

TreeListNode* TreeListModel::next_in(TreeListPosition& position) {
  if (!position) return nullptr;
  // Returns the current sibling and advances; an exhausted or empty position yields null.
  return (*position.list)[position.index++].get();
}

void TreeListModel::renumber() {
  forget_rows(roots_);
  shown_ = shown_nodes(roots_);
  for (size_t r = 0; r < shown_.size(); ++r) shown_[r]->row = static_cast<int>(r);
  // A selection hidden by a collapse is dropped; every caller's following notify reports it.
  if (selected_ && !is_shown(selected_)) selected_ = nullptr;
}

}  // namespace controls
