// CTreeListCtrl: a multi-column list whose rows form a tree, drawn by the control itself. Rows are
// indented by level with tree lines and a plus/minus box, and carry an icon (pictures 208, 209 and
// 210 for indexes 0, 1 and 2), a check box and one text per column; choice cells open a
// CCstmComboBox over the cell. A skinned header shows the column titles; two CListScrollBar
// siblings replace the list's own scroll bars.
//
// The rows come from a TreeListRows. By default that is the control's own TreeListModel, driven
// through insert_root, insert_child, update_row, expand_node, collapse_node and select_node. An
// adapter over another tree sets its own rows with SetRows and reports the changes it makes behind
// the control's back with RowsChanged, RowChanged and SelectionChanged.
//
//   auto* list = new controls::CTreeListCtrl(dialog);   // skin table filled, pictures installed
//   list->setGeometry(34, 350, 745, 153);
//   list->SetColumns(controls::SourceListColumns());
//   list->AttachScrollBars();                           // siblings in `dialog`, placed by the list
//   auto* title = list->insert_root(item);
//
// Input: a press on a check box flips it; on a plus/minus box expands or collapses that row and
// stops; elsewhere on a row makes the column under it current, selects the row, emits RowClicked and
// opens the chooser of a choice cell. Double click expands or collapses the selected row. Keys:
// space flips the selected row's tick, keypad + expands, − collapses, * expands everything below;
// Left/Right move the current column; Up, Down, Page Up, Page Down, Home and End move the
// selection; Enter is swallowed. Scrolling: whole rows vertically, pixels horizontally.
// User-interface thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

#include "controls/list_scroll_bar.h"
#include "controls/tree_list_geometry.h"
#include "controls/tree_list_model.h"
#include "controls/tree_list_rows.h"

namespace controls {

class CCstmComboBox;

struct TreeListColumn {
  QString title;
  int width = 100;
  Qt::Alignment alignment = Qt::AlignLeft;
};

// The source list's columns: "Episode" 305 left, "Scene Spot" 160 centred, "Audio Track" 160
// centred, "Subtitle" 160 left.
std::vector<TreeListColumn> SourceListColumns();

namespace picture {
constexpr int kTreeIconExpanded = 208;   // index 0
constexpr int kTreeIconCollapsed = 209;  // index 1
constexpr int kTreeIconLeaf = 210;       // index 2
}  // namespace picture

class CTreeListCtrl : public QWidget, public ListScrollTarget {
  Q_OBJECT

 public:
  static constexpr QColor kCurrentCellColour{192, 0, 0};
  static constexpr QColor kTreeLineColour{192, 192, 192};
  static constexpr QColor kBoxBorderColour{198, 198, 198};
  static constexpr int kWheelRows = 3;
  static constexpr int kHorizontalLine = 16;  // pixels per horizontal line step

  explicit CTreeListCtrl(QWidget* parent = nullptr);
  ~CTreeListCtrl() override;

  // The generic tree (used while no other rows are set).
  TreeListModel& Model() { return model_; }
  TreeListNode* insert_root(TreeListItem item) { return model_.insert_root(std::move(item)); }
  TreeListNode* insert_child(TreeListNode* parent, TreeListItem item, bool show) {
    return model_.insert_child(parent, std::move(item), show);
  }
  void update_row(TreeListNode* node, TreeListItem item, bool redraw);
  int expand_node(TreeListNode* node);  // the row of the last child, scrolled into view; −1: none
  void collapse_node(TreeListNode* node) { model_.collapse_node(node); }
  void select_node(TreeListNode* node);  // selects a shown node and scrolls it into view
  TreeListNode* node_at_row(int row) const { return model_.node_at_row(row); }
  int row_of(const TreeListNode* node) const { return model_.row_of(node); }
  int selected_row() const { return rows_->SelectedRow(); }
  size_t node_count() const { return model_.node_count(); }

  // Rows from somewhere else (nullptr: the control's own model again). Borrowed.
  void SetRows(TreeListRows* rows);
  TreeListRows& Rows() const { return *rows_; }
  // The rows were inserted, deleted or renumbered. An open chooser or editor closes without storing.
  void RowsChanged();
  // One row's texts or tick changed.
  void RowChanged(int row);
  // The selection moved to `row` (−1: none): repaints and scrolls it into view.
  void SelectionChanged(int row);

  void SetColumns(std::vector<TreeListColumn> columns);
  const std::vector<TreeListColumn>& Columns() const { return columns_; }
  int CurrentColumn() const { return current_column_; }
  void SetCurrentColumn(int column);

  int RowHeight() const { return metrics_.row_height; }
  int HeaderHeight() const { return header_height_; }
  int TopRow() const { return top_row_; }
  int ScrollX() const { return scroll_x_; }
  int VisibleRows() const;
  void EnsureRowVisible(int row);
  // The cell's rectangle in the control, after scrolling (also for rows off the view).
  QRect CellRect(int row, int column) const;
  // Where the plus/minus box and check box of a row are drawn (in the control).
  QRect PlusBoxRect(int row) const;
  QRect CheckBoxRect(int row) const;

  // Creates the two skinned bars as children of this control's parent and places them: the
  // vertical one along the right edge from the top, 16 wide and as tall as the list plus 16; the
  // horizontal one along the bottom edge from the left, 16 high and as wide as the list plus 1.
  void AttachScrollBars();
  void PlaceScrollBars();
  CListScrollBar* VerticalBar() const { return vbar_; }
  CListScrollBar* HorizontalBar() const { return hbar_; }

  // The open chooser, if any.
  CCstmComboBox* Chooser() const;
  // Opens the chooser over a choice cell with the row's choices and its current text selected.
  void OpenChooser(int row, int column);
  // The end of a cell choice: a chosen text is stored in the row (through the rows) and shown.
  void EndChoice(int row, int column, const QString& text, bool chosen);
  // A text editor over any cell (ends like a choice).
  void EditCell(int row, int column);

  // ListScrollTarget.
  int ScrollPosition(Qt::Orientation orientation) const override;
  int ScrollLimit(Qt::Orientation orientation) const override;
  int ScrollLineStep(Qt::Orientation orientation) const override;
  int ScrollPageStep(Qt::Orientation orientation) const override;
  void ScrollListTo(Qt::Orientation orientation, int position) override;
  void FocusList() override { setFocus(Qt::MouseFocusReason); }

 signals:
  // The user selected a row: a click on a cell, or a selection key handled by the list.
  void RowClicked(int row);
  void RowDoubleClicked(int row);
  void CellTextStored(int row, int column, const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateMetrics();
  void RefreshBars();
  void ClampScroll();
  std::vector<int> Widths() const;
  int RowTop(int row) const { return header_height_ + (row - top_row_) * metrics_.row_height; }
  void PaintHeader(QPainter& p) const;
  void PaintRow(QPainter& p, int row, const TreeListRow& info, bool selected) const;
  void ToggleExpanded(int row, const TreeListRow& info);
  void MoveSelection(ListMove move);

  TreeListModel model_;
  TreeListRows* rows_ = &model_;
  std::vector<TreeListColumn> columns_;
  std::vector<int> widths_;
  TreeRowMetrics metrics_;
  int header_height_ = 20;
  int top_row_ = 0;
  int scroll_x_ = 0;
  int current_column_ = 0;
  QPixmap icons_[3];
  struct CachedText {
    QStaticText text;
    int width = 0;
  };
  static constexpr int kTextCacheLimit = 4096;
  // Shaped texts by content, for the current font (cleared when it changes).
  const CachedText& Cached(const QString& text) const;

  QFontMetrics metrics_font_{QFont()};
  mutable QHash<QString, CachedText> text_cache_;
  QPixmap frame_;  // the off-screen surface rows are painted into
  CListScrollBar* vbar_ = nullptr;  // siblings, owned by the parent
  CListScrollBar* hbar_ = nullptr;
  QPointer<QWidget> editor_;
};

}  // namespace controls
