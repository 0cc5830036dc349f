/*
 * Serves the tree-list control from a SourceTree. The control's TreeListRows questions (counts,
 * row contents, selection, ticks, expansion, choices and cell edits) are each answered by looking
 * up the node shown at that row. Edits are written into the node's SourceItem and reported back
 * through the tree. In the other direction, the tree calls the TreeView methods, which forward to
 * the control's redraw calls. Attach and the destructor keep the link between tree and control
 * two-way, and a control with no tree shows no rows.
 */
#include "app/source_list_ctrl.h"

#include "controls/tree_list_lines.h"
#include "dvd/source_list.h"

namespace app {
namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CSourceListCtrl::CSourceListCtrl(QWidget* parent) : controls::CTreeListCtrl(parent) {
  // Rows are set before any tree is attached; with no tree, RowCount answers 0 and the list is
  // empty.
  SetColumns(controls::SourceListColumns());
  SetRows(this);
}

CSourceListCtrl::~CSourceListCtrl() {
  // The rows answer as empty from here on, also to an editor that ends while the base goes.
  if (tree_) tree_->set_view(nullptr);
  tree_ = nullptr;
}

void CSourceListCtrl::Attach(SourceTree* tree) {
  // The old tree drops this view before the switch, so it stops reporting changes to a control
  // that no longer shows it.
  if (tree_) tree_->set_view(nullptr);
  tree_ = tree;
  if (tree_) tree_->set_view(this);
  SetRows(this);
}

void CSourceListCtrl::rows_changed() { RowsChanged(); }

void CSourceListCtrl::row_updated(const TreeNode& node) {
  // Only nodes with a row index of 0 or more are redrawn.
  if (node.row >= 0) RowChanged(node.row);
}

void CSourceListCtrl::selection_changed(int row) { SelectionChanged(row); }

int CSourceListCtrl::RowCount() const { return tree_ ? static_cast<int>(tree_->shown_row_count()) : 0; }

controls::TreeListRow CSourceListCtrl::Row(int row) const {
  controls::TreeListRow out;
  const TreeNode* node = NodeAt(row);
  if (!node) return out;
  out.level = node->indent;
  out.has_children = !node->children.empty();
  out.expanded = out.has_children && !node->collapsed;
  const TreePosition roots = tree_->first_root_position();
  // Whether the tree line continues is worked out from the node together with the list of roots.
  out.continues = controls::tree_line_continues(*node, *roots.list);
  const SourceItem* item = node->item.get();
  if (!item) return out;
  out.checked = item->checked != 0;
  out.image = item->image;
  // A negative fill_colour means no fill. For example, 0x0000FF80 yields red 0x80, green 0xFF and
  // blue 0.
  if (item->fill_colour >= 0) {
    const auto rgb = static_cast<uint32_t>(item->fill_colour);  // a COLORREF-style 0x00BBGGRR
    out.fill = QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff), static_cast<int>((rgb >> 16) & 0xff));
  }
  out.texts.reserve(static_cast<qsizetype>(item->cells.size()) + 1);
  // Text column 0 is the name, so cell i appears in column i + 1.
  out.texts.append(text_of(item->name));
  for (const std::string& cell : item->cells) out.texts.append(text_of(cell));
  for (const auto& [key, kind] : item->cell_kinds) {
    const int column = key + 1;
    // Each popup cell sets one bit: cell key 2 is column 3, mask 0x8. Columns outside 0 to 31 are
    // skipped, so the shift stays defined.
    if (kind == kPopupCell && column >= 0 && column < 32) out.choice_columns |= 1u << column;
  }
  return out;
}

// With no tree attached, -1 is returned (no selection).
int CSourceListCtrl::SelectedRow() const { return tree_ ? tree_->selected_row() : -1; }

void CSourceListCtrl::SelectRow(int row) {
  if (TreeNode* node = NodeAt(row)) tree_->select_node(node);
}

void CSourceListCtrl::SetChecked(int row, bool checked) {
  TreeNode* node = NodeAt(row);
  if (!node || !node->item) return;
  node->item->checked = checked ? 1 : 0;
  tree_->update_row(node, true);
}

int CSourceListCtrl::Expand(int row) {
  TreeNode* node = NodeAt(row);
  // A row with no node answers -1; otherwise the tree's own result is passed on.
  return node ? tree_->expand_node(node) : -1;
}

void CSourceListCtrl::Collapse(int row) {
  if (TreeNode* node = NodeAt(row)) tree_->collapse_node(node);
}

void CSourceListCtrl::ExpandBelow(TreeNode* node) {
  tree_->expand_node(node);
  // Each node is expanded before its children are visited, and the recursion goes down to every
  // leaf, as deep as the tree.
  for (const auto& child : node->children) ExpandBelow(child.get());
}

void CSourceListCtrl::ExpandAll(int row) {
  if (TreeNode* node = NodeAt(row)) ExpandBelow(node);
}

QStringList CSourceListCtrl::Choices(int row, int column) const {
  const TreeNode* node = NodeAt(row);
  // Column 0 is the name and has no choices. Popup lists are keyed by cell index, which is column
  // minus one.
  if (!node || !node->item || column < 1) return {};
  const auto it = node->item->popup_lists.find(column - 1);
  if (it == node->item->popup_lists.end()) return {};
  QStringList out;
  for (const std::string& choice : it->second) out.append(text_of(choice));
  return out;
}

void CSourceListCtrl::StoreCellText(int row, int column, const QString& text) {
  TreeNode* node = NodeAt(row);
  if (!node || !node->item || column < 0) return;
  SourceItem& item = *node->item;
  if (column == 0) {
    item.name = text.toStdString();
  } else {
    const auto index = static_cast<size_t>(column - 1);
    // Cells grow as needed: writing column 4 into an item with 2 cells resizes it to 4 and fills
    // index 3.
    if (item.cells.size() <= index) item.cells.resize(index + 1);
    item.cells[index] = text.toStdString();
  }
  tree_->update_row(node, true);
}

}  // namespace app
