// The generic tree behind a CTreeListCtrl: nodes with a row record each, roots in order, children
// hidden while their node is collapsed, and the list of shown rows kept in display order with every
// shown node carrying its row number. No widget code; the control draws it through TreeListRows.
//
//   TreeListModel model;
//   TreeListNode* title = model.insert_root(item);              // shown as the last row
//   model.insert_child(title, chapter_item, /*show=*/false);    // hidden, the title collapsed
//   int last = model.expand_node(title);                        // chapters shown below it
//
// Nodes are owned by the model; pointers stay valid until clear() or the model's destruction.
// User-interface thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "controls/tree_list_rows.h"

namespace controls {

struct TreeListItem {
  QString name;                         // column 0
  QStringList cells;                    // columns 1 onward
  bool checked = false;
  int image = -1;                       // −1 lets the control choose
  QColor fill;                          // invalid: none
  std::map<int, int> cell_kinds;        // column key (column − 1) -> kind; kind 1 is a choice cell
  std::map<int, QStringList> popup_lists;  // column key -> the choices of that cell
};

inline constexpr int kChoiceCellKind = 1;

struct TreeListNode {
  std::vector<std::unique_ptr<TreeListNode>> children;
  TreeListNode* parent = nullptr;  // none for a root
  TreeListItem item;
  bool collapsed = false;  // set while the children are hidden
  int row = -1;            // the row while shown, else −1
  int indent = 1;          // 1 for a root, parent's + 1 below
};

// A walk over one list of siblings; exhausted (false) after the last element.
struct TreeListPosition {
  const std::vector<std::unique_ptr<TreeListNode>>* list = nullptr;
  size_t index = 0;
  explicit operator bool() const { return list != nullptr && index < list->size(); }
};

// A node is shown exactly when every ancestor is expanded.
bool is_shown(const TreeListNode* node);

// The number of shown rows before `node`: the roots in order and, below every expanded node, its
// children in order. −1 for a hidden node or null.
int count_row_of(const std::vector<std::unique_ptr<TreeListNode>>& roots, const TreeListNode* node);

// The shown nodes in display order.
std::vector<TreeListNode*> shown_nodes(const std::vector<std::unique_ptr<TreeListNode>>& roots);

class TreeListModel final : public TreeListRows {
 public:
  TreeListModel() = default;
  TreeListModel(const TreeListModel&) = delete;
  TreeListModel& operator=(const TreeListModel&) = delete;

  // Called after every change of the shown rows, of a row's record or of the selection.
  void set_changed(std::function<void()> changed) { changed_ = std::move(changed); }

  TreeListNode* insert_root(TreeListItem item);
  // With show off the parent is marked collapsed and no row is made; with show on, when the parent
  // is shown and expanded, the child gets its row at row_of and the rows after it move down.
  TreeListNode* insert_child(TreeListNode* parent, TreeListItem item, bool show);
  // Makes `item` the node's record.
  void update_row(TreeListNode* node, TreeListItem item);
  // Shows the children of a collapsed node with children; the row of the last child or −1.
  int expand_node(TreeListNode* node);
  // Hides the children and, recursively, every expanded descendant's.
  void collapse_node(TreeListNode* node);
  void expand_all(TreeListNode* node);
  // Selects a shown node; nothing for a hidden one.
  void select_node(TreeListNode* node);
  void clear();

  TreeListNode* node_at_row(int row) const;
  int row_of(const TreeListNode* node) const { return node && is_shown(node) ? node->row : -1; }
  static TreeListNode* parent_of(const TreeListNode* node) { return node ? node->parent : nullptr; }
  static bool is_root(const TreeListNode* node) { return node && !node->parent; }
  static TreeListItem* item_of(TreeListNode* node) { return node ? &node->item : nullptr; }
  int selected_row() const { return selected_ ? selected_->row : -1; }
  size_t node_count() const { return node_count_; }

  TreeListPosition first_root_position() const { return {&roots_, 0}; }
  static TreeListNode* next_root(TreeListPosition& position) { return next_in(position); }
  static TreeListPosition first_child_position(const TreeListNode* node) {
    return node ? TreeListPosition{&node->children, 0} : TreeListPosition{};
  }
  static TreeListNode* next_child(TreeListPosition& position) { return next_in(position); }

  // TreeListRows.
  int RowCount() const override { return static_cast<int>(shown_.size()); }
  TreeListRow Row(int row) const override;
  int SelectedRow() const override { return selected_row(); }
  void SelectRow(int row) override { select_node(node_at_row(row)); }
  void SetChecked(int row, bool checked) override;
  int Expand(int row) override { return expand_node(node_at_row(row)); }
  void Collapse(int row) override { collapse_node(node_at_row(row)); }
  void ExpandAll(int row) override { expand_all(node_at_row(row)); }
  QStringList Choices(int row, int column) const override;
  void StoreCellText(int row, int column, const QString& text) override;

 private:
  static TreeListNode* next_in(TreeListPosition& position);
  void renumber();
  void notify() const {
    if (changed_) changed_();
  }

  std::vector<std::unique_ptr<TreeListNode>> roots_;
  std::vector<TreeListNode*> shown_;  // shown_[r]->row == r
  size_t node_count_ = 0;
  TreeListNode* selected_ = nullptr;
  std::function<void()> changed_;
};

// The picture of one node as a row (level, box, texts, tree lines, choice cells); `roots` are the
// siblings of a root node.
TreeListRow row_of_node(const TreeListNode& node, const std::vector<std::unique_ptr<TreeListNode>>& roots);

}  // namespace controls
