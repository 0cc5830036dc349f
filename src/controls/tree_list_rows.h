// What CTreeListCtrl draws from and acts on: the shown rows of some tree, one TreeListRow each, and
// the few operations a user's click or key asks of that tree. The control never owns or walks the
// tree itself; TreeListModel (tree_list_model.h) is the generic tree behind it, and an adapter can
// put any other tree behind it instead (it then tells the control about changes it made itself
// through CTreeListCtrl::RowsChanged, RowChanged and SelectionChanged).
//
// Rows are the shown rows, numbered from 0 in display order. User-interface thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace controls {

struct TreeListRow {
  int level = 1;  // 1 for a root, parent's + 1 below
  bool has_children = false;
  bool expanded = false;
  bool checked = false;
  int image = -1;       // icon index; −1 lets the control choose (tree_icon_index)
  QColor fill;          // drawn over the first column when valid
  QStringList texts;    // column 0 (the name) onward
  uint32_t choice_columns = 0;  // bit c set: column c is chosen from a list (a drop-down arrow)
  // continues[i], for i from 0 to level − 1: whether the tree line at level i + 1 runs on below
  // this row, that is whether this node (i + 1 == level) or its ancestor at that level has a
  // following sibling.
  std::vector<bool> continues;

  bool is_choice(int column) const { return column >= 0 && column < 32 && (choice_columns >> column) & 1u; }
};

class TreeListRows {
 public:
  virtual ~TreeListRows() = default;

  virtual int RowCount() const = 0;
  // The row's picture; called only for 0 <= row < RowCount().
  virtual TreeListRow Row(int row) const = 0;
  virtual int SelectedRow() const = 0;  // −1: none

  // Requests from the user's input, for a valid row. Each changes the tree and leaves the rows
  // consistent when it returns; the control repaints afterwards.
  virtual void SelectRow(int row) = 0;
  virtual void SetChecked(int row, bool checked) = 0;
  // Shows the children of a collapsed row that has some; the row of the last child, or −1 when
  // nothing changed.
  virtual int Expand(int row) = 0;
  virtual void Collapse(int row) = 0;
  // Expands the row and every descendant.
  virtual void ExpandAll(int row) = 0;
  // The choices of a choice cell (empty for none).
  virtual QStringList Choices(int row, int column) const = 0;
  // The end of a cell choice: the chosen text goes into that cell of the row.
  virtual void StoreCellText(int row, int column, const QString& text) = 0;
};

}  // namespace controls
