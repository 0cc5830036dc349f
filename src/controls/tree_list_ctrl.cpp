/*
 * A scrolled multi-column tree list drawn by hand. Rows come from rows_, which is the built-in
 * model_ unless SetRows points elsewhere. Each paint draws the visible rows and the header into a
 * device-resolution pixmap, then copies that pixmap to the widget. Scrolling is top_row_ (in rows)
 * and scroll_x_ (in pixels), clamped against ScrollLimit. The sibling CListScrollBar widgets read
 * these back through Refresh, which is why most handlers end with RefreshBars. Handlers change the
 * source and then call RowChanged or RowsChanged. At most one in-place editor lives in editor_,
 * and any structural change closes it without storing.
 */
#include "controls/tree_list_ctrl.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "controls/cell_editors.h"
#include "controls/pictures.h"
#include "controls/skin_font.h"
#include "controls/skin_table.h"

namespace controls {
namespace {

constexpr QColor kGridColour{224, 224, 224};
constexpr QColor kHeaderText{255, 255, 255};
constexpr int kTextInset = 6;
constexpr int kArrowButtonWidth = CListScrollBar::kThickness;  // as wide as a vertical scroll bar

// Draws a box at most 13 pixels square, centred in the cell, with a two-stroke tick when checked.
// For side 13 at (l,t), the tick runs from (l+3,t+6) down to (l+5,t+9) and then up to (l+9,t+3).
void PaintCheckBox(QPainter& p, const QRect& cell, bool checked) {
  const int side = std::min({13, cell.width(), cell.height()});
  const QRect box(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
  p.fillRect(box, Qt::white);
  p.setPen(QColor(28, 81, 128));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box.adjusted(0, 0, -1, -1));
  if (!checked) return;
  p.setPen(QPen(QColor(33, 161, 33), 2));
  const QPoint a(box.left() + 3, box.top() + side / 2);
  const QPoint b(box.left() + side / 2 - 1, box.bottom() - 3);
  const QPoint c(box.right() - 3, box.top() + 3);
  p.drawLine(a, b);
  p.drawLine(b, c);
}

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

}  // namespace

// The default columns, set by the constructor. Their widths total 785 pixels, so any list narrower
// than that scrolls horizontally.
std::vector<TreeListColumn> SourceListColumns() {
  return {{QStringLiteral("Episode"), 305, Qt::AlignLeft},
          {QStringLiteral("Scene Spot"), 160, Qt::AlignHCenter},
          {QStringLiteral("Audio Track"), 160, Qt::AlignHCenter},
          {QStringLiteral("Subtitle"), 160, Qt::AlignLeft}};
}

CTreeListCtrl::CTreeListCtrl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(SkinFont(12, false));
  icons_[0] = LoadPicture(picture::kTreeIconExpanded);
  icons_[1] = LoadPicture(picture::kTreeIconCollapsed);
  icons_[2] = LoadPicture(picture::kTreeIconLeaf);
  // The callback captures this, so any change in the built-in model runs RowsChanged; the
  // destructor clears it again first.
  model_.set_changed([this] { RowsChanged(); });
  SetColumns(SourceListColumns());
  UpdateMetrics();
}

CTreeListCtrl::~CTreeListCtrl() {
  // Cleared before the members are destroyed, so the model cannot call RowsChanged on a widget
  // that is being torn down.
  model_.set_changed(nullptr);
  delete editor_.data();
}

void CTreeListCtrl::UpdateMetrics() {
  // Everything measured with the old font is dropped, including the cached static texts, whose
  // shaping and widths depend on the font. The header stays two pixels taller than a row.
  metrics_font_ = QFontMetrics(font());
  text_cache_.clear();
  const QFontMetrics& fm = metrics_font_;
  metrics_.row_height = tree_row_height(fm.height(), fm.leading());
  header_height_ = metrics_.row_height + 2;
  update();
}

void CTreeListCtrl::changeEvent(QEvent* event) {
  // This keeps the row height and the text cache in step whenever setFont is called.
  if (event->type() == QEvent::FontChange) UpdateMetrics();
  QWidget::changeEvent(event);
}

void CTreeListCtrl::update_row(TreeListNode* node, TreeListItem item, bool redraw) {
  if (!node) return;
  // With redraw set the change goes through the model. Without it the node's item is written
  // directly and nothing is repainted here.
  if (redraw) {
    model_.update_row(node, std::move(item));
  } else {
    node->item = std::move(item);
  }
}

int CTreeListCtrl::expand_node(TreeListNode* node) {
  const int last = model_.expand_node(node);
  // A negative result from the model leaves scrolling alone.
  if (last >= 0) EnsureRowVisible(last);
  return last;
}

void CTreeListCtrl::select_node(TreeListNode* node) {
  model_.select_node(node);
  // Selecting through the built-in model only scrolls and repaints while that model is the one
  // being shown.
  if (rows_ == &model_) SelectionChanged(model_.selected_row());
}

void CTreeListCtrl::SetRows(TreeListRows* rows) {
  // A null source restores the built-in model, and both scroll positions restart at zero.
  rows_ = rows ? rows : &model_;
  top_row_ = 0;
  scroll_x_ = 0;
  RowsChanged();
}

void CTreeListCtrl::RowsChanged() {
  // An open editor's row number may now name another row (or none): it closes without storing.
  if (QWidget* editor = editor_.data()) {
    editor_ = nullptr;
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
  }
  ClampScroll();
  update();
  RefreshBars();
}

void CTreeListCtrl::RowChanged(int row) {
  // The upper bound is inclusive, matching paintEvent, which draws one partly shown row beyond
  // VisibleRows.
  if (row >= top_row_ && row <= top_row_ + VisibleRows()) update(0, RowTop(row), width(), metrics_.row_height);
}

void CTreeListCtrl::SelectionChanged(int row) {
  if (row >= 0) EnsureRowVisible(row);
  update();
}

void CTreeListCtrl::SetColumns(std::vector<TreeListColumn> columns) {
  columns_ = std::move(columns);
  widths_.clear();
  for (const TreeListColumn& c : columns_) widths_.push_back(c.width);
  // Stepping by 0 only brings the current column back within the new column count.
  current_column_ = step_column(current_column_, 0, static_cast<int>(columns_.size()));
  RowsChanged();
}

void CTreeListCtrl::SetCurrentColumn(int column) {
  current_column_ = step_column(column, 0, static_cast<int>(columns_.size()));
  update();
}

std::vector<int> CTreeListCtrl::Widths() const { return widths_; }

int CTreeListCtrl::VisibleRows() const { return visible_row_count(height() - header_height_, metrics_.row_height); }

void CTreeListCtrl::ClampScroll() {
  top_row_ = std::clamp(top_row_, 0, ScrollLimit(Qt::Vertical));
  scroll_x_ = std::clamp(scroll_x_, 0, ScrollLimit(Qt::Horizontal));
}

void CTreeListCtrl::EnsureRowVisible(int row) {
  // scroll_row_into_view returns the new top row. The bars are refreshed even when that top row is
  // unchanged.
  const int top = scroll_row_into_view(top_row_, VisibleRows(), row, rows_->RowCount());
  if (top != top_row_) {
    top_row_ = top;
    update();
  }
  RefreshBars();
}

QRect CTreeListCtrl::CellRect(int row, int column) const {
  const int left = column_left(widths_, column) - scroll_x_;
  // An out-of-range column gives a zero-width rectangle at that column's computed left.
  const int w = column >= 0 && column < static_cast<int>(widths_.size()) ? widths_[static_cast<size_t>(column)] : 0;
  return QRect(left, RowTop(row), w, metrics_.row_height);
}

QRect CTreeListCtrl::PlusBoxRect(int row) const {
  const TreeListRow info = rows_->Row(row);
  return ToQRect(plus_box_rect(metrics_, info.level, -scroll_x_, RowTop(row)));
}

QRect CTreeListCtrl::CheckBoxRect(int row) const {
  const TreeListRow info = rows_->Row(row);
  return ToQRect(row_check_rect(metrics_, info.level, -scroll_x_, RowTop(row)));
}

void CTreeListCtrl::AttachScrollBars() {
  // The bars are created only once, and as children of the parent rather than of the list, so they
  // can sit outside the list's own rectangle. Without a parent nothing is made.
  if (vbar_ || !parentWidget()) return;
  vbar_ = new CListScrollBar(Qt::Vertical, this, parentWidget());
  hbar_ = new CListScrollBar(Qt::Horizontal, this, parentWidget());
  PlaceScrollBars();
  hbar_->show();
  vbar_->show();
  vbar_->raise();  // its corner piece covers the horizontal bar's last pixel
}

void CTreeListCtrl::PlaceScrollBars() {
  if (!vbar_) return;
  const QRect g = geometry();
  const int t = CListScrollBar::kThickness;
  // The vertical bar goes to the right of the list and spans the list plus the horizontal bar's
  // height. For a list at (10,20) sized 300×200, it lands at x 310, y 20, height 200+t, and the
  // horizontal bar at (10,220), 301 wide.
  vbar_->setGeometry(g.right() + 1, g.top(), t, g.height() + t);
  hbar_->setGeometry(g.left(), g.bottom() + 1, g.width() + 1, t);
  RefreshBars();
}

void CTreeListCtrl::RefreshBars() {
  if (vbar_) vbar_->Refresh();
  if (hbar_) hbar_->Refresh();
}

void CTreeListCtrl::resizeEvent(QResizeEvent*) {
  ClampScroll();
  PlaceScrollBars();
}

// The bars are siblings, so moving the list must move them too.
void CTreeListCtrl::moveEvent(QMoveEvent*) { PlaceScrollBars(); }

int CTreeListCtrl::ScrollPosition(Qt::Orientation orientation) const {
  return orientation == Qt::Vertical ? top_row_ : scroll_x_;
}

int CTreeListCtrl::ScrollLimit(Qt::Orientation orientation) const {
  if (orientation == Qt::Vertical) {
    const int count = rows_->RowCount();
    return count > VisibleRows() ? max_top_row(count, VisibleRows()) : 0;
  }
  // For example, the default 785 pixels of columns in a list 600 wide gives a horizontal limit of
  // 185.
  return std::max(0, total_width(widths_) - width());
}

int CTreeListCtrl::ScrollLineStep(Qt::Orientation orientation) const {
  return orientation == Qt::Vertical ? 1 : kHorizontalLine;
}

int CTreeListCtrl::ScrollPageStep(Qt::Orientation orientation) const {
  // A page is at least 1, so even a list with no visible rows or width still moves.
  return orientation == Qt::Vertical ? std::max(1, VisibleRows()) : std::max(1, width());
}

void CTreeListCtrl::ScrollListTo(Qt::Orientation orientation, int position) {
  const int clamped = std::clamp(position, 0, ScrollLimit(orientation));
  // The reference picks which scroll member is written, so one clamp-and-compare serves both
  // directions.
  int& field = orientation == Qt::Vertical ? top_row_ : scroll_x_;
  if (field != clamped) {
    field = clamped;
    update();
  }
  RefreshBars();
}

CCstmComboBox* CTreeListCtrl::Chooser() const { return qobject_cast<CCstmComboBox*>(editor_.data()); }

void CTreeListCtrl::OpenChooser(int row, int column) {
  if (row < 0 || row >= rows_->RowCount()) return;
  delete editor_.data();
  // The row and the column are scrolled into view before the cell rectangle is taken, so the combo
  // opens over the cell's on-screen position.
  EnsureRowVisible(row);
  const int left = column_left(widths_, column);
  const int right = left + widths_[static_cast<size_t>(column)];
  scroll_x_ = scroll_column_into_view(scroll_x_, width(), left, right, ScrollLimit(Qt::Horizontal));
  const TreeListRow info = rows_->Row(row);
  // A row with fewer texts than columns opens with empty current text.
  const QString current = column < info.texts.size() ? info.texts[column] : QString();
  QRect cell = CellRect(row, column);
  // The editor's rectangle is cut at the widget's right edge so it never extends past the list.
  cell.setRight(std::min(cell.right(), width() - 1));
  auto* combo = new CCstmComboBox(this, row, column, rows_->Choices(row, column));
  combo->setGeometry(cell);
  connect(combo, &CCstmComboBox::ChoiceEnded, this, &CTreeListCtrl::EndChoice);
  editor_ = combo;
  combo->Open(current);
  update();
}

void CTreeListCtrl::EditCell(int row, int column) {
  // Unlike OpenChooser, both the row and the column are range-checked here.
  if (row < 0 || row >= rows_->RowCount() || column < 0 || column >= static_cast<int>(columns_.size())) return;
  delete editor_.data();
  EnsureRowVisible(row);
  const TreeListRow info = rows_->Row(row);
  auto* edit = new CInPlaceEdit(this, row, column, column < info.texts.size() ? info.texts[column] : QString());
  QRect cell = CellRect(row, column);
  cell.setRight(std::min(cell.right(), width() - 1));
  edit->setGeometry(cell);
  connect(edit, &CInPlaceEdit::EditEnded, this, &CTreeListCtrl::EndChoice);
  editor_ = edit;
  edit->Start();
}

void CTreeListCtrl::EndChoice(int row, int column, const QString& text, bool chosen) {
  // The combo and the line edit both end here. An unchosen end, or a row that has since fallen
  // outside the source, stores nothing.
  if (!chosen || row < 0 || row >= rows_->RowCount()) return;
  rows_->StoreCellText(row, column, text);
  RowChanged(row);
  emit CellTextStored(row, column, text);
}

void CTreeListCtrl::ToggleExpanded(int row, const TreeListRow& info) {
  // Rows without children are left alone. After an expand, the list scrolls until the last newly
  // shown row is visible, and RowsChanged then reclamps the scroll and closes any open editor.
  if (!info.has_children) return;
  if (info.expanded) {
    rows_->Collapse(row);
  } else {
    const int last = rows_->Expand(row);
    if (last >= 0) EnsureRowVisible(last);
  }
  RowsChanged();
}

void CTreeListCtrl::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint pos = event->position().toPoint();
  // row_at gives a negative row outside the rows, such as on the header or below the last row; a
  // click there only takes focus.
  const int row = row_at(pos.y(), header_height_, metrics_.row_height, top_row_, rows_->RowCount());
  if (row < 0 || event->button() != Qt::LeftButton) return;
  const TreeListRow info = rows_->Row(row);
  // Hit tests work in unscrolled content coordinates, so the horizontal scroll is added back to
  // the click position.
  const int content_x = pos.x() + scroll_x_;
  const int column = column_at(widths_, content_x);
  // Only column 0 holds the tree lines, box and check box; every other column is hit as a plain
  // cell.
  const RowPart part = column == 0 ? row_part_at(metrics_, info.level, info.has_children, content_x, pos.y() - RowTop(row))
                                   : RowPart::kCell;
  if (part == RowPart::kCheckBox) {
    // Toggling the check box does not return, so the same click also selects the row.
    rows_->SetChecked(row, !info.checked);
    RowChanged(row);
  } else if (part == RowPart::kPlusBox) {
    ToggleExpanded(row, info);
    // A plus-box click stops here without selecting the row or emitting RowClicked.
    return;
  }
  if (column >= 0) {
    current_column_ = column;
    const int left = column_left(widths_, column);
    ScrollListTo(Qt::Horizontal, scroll_column_into_view(scroll_x_, width(), left,
                                                         left + widths_[static_cast<size_t>(column)],
                                                         ScrollLimit(Qt::Horizontal)));
  }
  rows_->SelectRow(row);
  SelectionChanged(rows_->SelectedRow());
  emit RowClicked(row);
  // The chooser opens last, so it sees the final selection and horizontal scroll.
  if (column >= 0 && part == RowPart::kCell && info.is_choice(column)) OpenChooser(row, column);
  update();
}

void CTreeListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = row_at(pos.y(), header_height_, metrics_.row_height, top_row_, rows_->RowCount());
  if (row < 0 || event->button() != Qt::LeftButton) return;
  const TreeListRow info = rows_->Row(row);
  const int content_x = pos.x() + scroll_x_;
  // The press that came with this double click already acted on a box or check box.
  if (column_at(widths_, content_x) == 0 &&
      row_part_at(metrics_, info.level, info.has_children, content_x, pos.y() - RowTop(row)) != RowPart::kCell) {
    return;
  }
  const int selected = rows_->SelectedRow();
  // This toggles the source's selected row rather than `row` itself. With no selection, only the
  // signal is sent.
  if (selected >= 0) ToggleExpanded(selected, rows_->Row(selected));
  emit RowDoubleClicked(row);
}

void CTreeListCtrl::MoveSelection(ListMove move) {
  // A page moves by one row fewer than the visible count, at least 1, so one row stays in view
  // across the jump. A negative result means there is nowhere to move.
  const int row = list_move_row(move, rows_->SelectedRow(), rows_->RowCount(), std::max(1, VisibleRows() - 1));
  if (row < 0) return;
  rows_->SelectRow(row);
  SelectionChanged(rows_->SelectedRow());
  emit RowClicked(row);
}

void CTreeListCtrl::keyPressEvent(QKeyEvent* event) {
  const int selected = rows_->SelectedRow();
  // Plus, minus and asterisk act only from the keypad. The same keys on the main keyboard are
  // still accepted but do nothing.
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Space:
      if (selected >= 0) {
        rows_->SetChecked(selected, !rows_->Row(selected).checked);
        RowChanged(selected);
      }
      break;
    case Qt::Key_Plus:
      if (keypad && selected >= 0) {
        const int last = rows_->Expand(selected);
        if (last >= 0) EnsureRowVisible(last);
        RowsChanged();
      }
      break;
    case Qt::Key_Minus:
      if (keypad && selected >= 0) {
        rows_->Collapse(selected);
        RowsChanged();
      }
      break;
    case Qt::Key_Asterisk:
      if (keypad && selected >= 0) {
        rows_->ExpandAll(selected);
        RowsChanged();
      }
      break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      if (selected < 0) break;  // without a row to show it on, the current cell stays where it was
      current_column_ = step_column(current_column_, event->key() == Qt::Key_Left ? -1 : 1,
                                    static_cast<int>(columns_.size()));
      const int left = column_left(widths_, current_column_);
      ScrollListTo(Qt::Horizontal, scroll_column_into_view(scroll_x_, width(), left,
                                                           left + widths_[static_cast<size_t>(current_column_)],
                                                           ScrollLimit(Qt::Horizontal)));
      if (selected >= 0) RowChanged(selected);
      break;
    }
    case Qt::Key_Up:
      MoveSelection(ListMove::kUp);
      break;
    case Qt::Key_Down:
      MoveSelection(ListMove::kDown);
      break;
    case Qt::Key_PageUp:
      MoveSelection(ListMove::kPageUp);
      break;
    case Qt::Key_PageDown:
      MoveSelection(ListMove::kPageDown);
      break;
    case Qt::Key_Home:
      MoveSelection(ListMove::kHome);
      break;
    case Qt::Key_End:
      MoveSelection(ListMove::kEnd);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      break;  // swallowed
    default:
      // Keys the list does not handle go to QWidget, which passes them on towards the parent.
      QWidget::keyPressEvent(event);
      RefreshBars();
      return;
  }
  event->accept();
  RefreshBars();
}

void CTreeListCtrl::keyReleaseEvent(QKeyEvent* event) {
  QWidget::keyReleaseEvent(event);
  RefreshBars();
}

void CTreeListCtrl::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units of angle. Smaller deltas from smooth wheels divide to 0 and do not
  // scroll; for example, 240 upwards moves the top row up by 2 × kWheelRows.
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) ScrollListTo(Qt::Vertical, top_row_ - notches * kWheelRows);
  RefreshBars();
  event->accept();
}

void CTreeListCtrl::PaintHeader(QPainter& p) const {
  // The window's look: the skin's dark blue-grey with white titles and light separators.
  QColor back = Skin().vscroll_color;
  // Falls back to the same blue-grey when the skin table has not been filled and the colour is
  // invalid.
  if (!back.isValid()) back = QColor(74, 82, 107);
  p.fillRect(0, 0, width(), header_height_, back);
  p.setPen(kHeaderText);
  int left = -scroll_x_;
  for (size_t c = 0; c < columns_.size(); ++c) {
    const QRect r(left, 0, widths_[c], header_height_);
    p.setPen(back.lighter(150));
    // Each column's separator sits on its rightmost pixel, inset 3 pixels from the top and bottom
    // of the header.
    p.drawLine(r.right(), 3, r.right(), header_height_ - 4);
    p.setPen(kHeaderText);
    p.drawText(r.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignCenter | Qt::TextSingleLine, columns_[c].title);
    left += widths_[c];
  }
  p.setPen(back.darker(150));
  p.drawLine(0, header_height_ - 1, width(), header_height_ - 1);
}

void CTreeListCtrl::PaintRow(QPainter& p, int row, const TreeListRow& info, bool selected) const {
  const int top = RowTop(row);
  const int rh = metrics_.row_height;
  const int x0 = -scroll_x_;
  const int iw = metrics_.icon_width;
  const QRect row_rect(0, top, width(), rh);
  const QPalette& pal = palette();
  // Selected rows use the active highlight colours even while the list has no focus.
  const QColor text_colour = selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::black);
  p.fillRect(row_rect, selected ? pal.color(QPalette::Active, QPalette::Highlight) : QColor(Qt::white));
  const int col0_right = x0 + (widths_.empty() ? 0 : widths_[0]);
  // A row's own fill colour covers column 0 only.
  if (info.fill.isValid()) p.fillRect(QRect(x0, top, col0_right - x0, rh), info.fill);

  // Grid lines.
  p.setPen(kGridColour);
  p.drawLine(0, top + rh - 1, width(), top + rh - 1);
  int edge = x0;
  for (int w : widths_) {
    edge += w;
    // Each column's vertical grid line is drawn on its last pixel.
    p.drawLine(edge - 1, top, edge - 1, top + rh - 1);
  }

  // Tree lines: the levels above run on past this row; this row's own level joins its box.
  const PixelPoint centre = plus_box_centre(metrics_, info.level, x0, top);
  p.setPen(kTreeLineColour);
  for (int level = 1; level < info.level; ++level) {
    if (level - 1 < static_cast<int>(info.continues.size()) && info.continues[static_cast<size_t>(level - 1)]) {
      // A guide line runs through the centre of that level's icon slot. For example, with iw 16,
      // level 2 and no scroll, x = 24.
      const int x = level * iw + x0 - iw / 2;
      p.drawLine(x, top, x, top + rh - 1);
    }
  }
  const bool first_row = row == 0;
  // Row 0 has nothing above it, so no line runs up from its box.
  if (!first_row) p.drawLine(centre.x, top, centre.x, centre.y);
  const bool continues =
      info.level - 1 < static_cast<int>(info.continues.size()) && info.continues[static_cast<size_t>(info.level - 1)];
  if (continues) p.drawLine(centre.x, centre.y, centre.x, top + rh - 1);
  p.drawLine(centre.x, centre.y, x0 + info.level * iw - 1, centre.y);
  if (info.expanded) {
    // Down towards the children's line.
    const int x = (info.level + 1) * iw + x0 - iw / 2;
    p.drawLine(x, centre.y + metrics_.icon_height / 2, x, top + rh - 1);
  }

  // Plus/minus box.
  if (info.has_children) {
    const QRect box = ToQRect(plus_box_rect(metrics_, info.level, x0, top));
    p.fillRect(box, Qt::white);
    p.setPen(kBoxBorderColour);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    const int cy = box.top() + box.height() / 2;
    const int cx = box.left() + box.width() / 2;
    p.drawLine(box.left() + 2, cy, box.right() - 2, cy);
    // The horizontal stroke is always drawn; the vertical stroke is added only when the row is
    // collapsed, turning the minus into a plus.
    if (!info.expanded) p.drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
  }

  // Icon and check box.
  const int icon = tree_icon_index(info.image, info.has_children, info.expanded);
  // The index is bounds-checked against the three loaded icons, and a null picture is skipped.
  if (icon >= 0 && icon < 3 && !icons_[icon].isNull()) {
    p.drawPixmap(ToQRect(row_icon_rect(metrics_, info.level, x0, top)), icons_[icon]);
  }
  PaintCheckBox(p, ToQRect(row_check_rect(metrics_, info.level, x0, top)), info.checked);

  const QFontMetrics& fm = metrics_font_;
  const auto measure = [this](const QString& t) { return Cached(t).width; };
  for (int c = 0; c < static_cast<int>(widths_.size()); ++c) {
    QRect cell = CellRect(row, c);
    // Cells lying wholly outside the visible width are skipped.
    if (cell.right() < 0 || cell.left() >= width()) continue;
    QRect text_rect;
    int margin = 0;
    if (c == 0) {
      text_rect = ToQRect(row_text0_rect(metrics_, info.level, x0, top, col0_right));
      // In column 0 the current-cell highlight starts where the text starts, not at the column's
      // left edge, so it leaves the tree part uncovered.
      cell = QRect(text_rect.left(), top, col0_right - text_rect.left(), rh);
      text_rect.adjust(2, 0, 0, 0);
      margin = kFirstColumnTextMargin;
    } else {
      text_rect = cell.adjusted(kTextInset, 0, -kTextInset, 0);
      margin = kOtherColumnTextMargin;
    }
    const bool current = selected && c == current_column_;
    if (current && cell.width() > 0) {
      p.fillRect(cell.adjusted(0, 0, -1, -1), kCurrentCellColour);
      p.setPen(QPen(Qt::white, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(cell.adjusted(0, 0, -2, -2));
    }
    const bool arrow = selected && info.is_choice(c);
    // A selected choice cell keeps room at its right for the drop button.
    if (arrow) text_rect.setRight(std::min(text_rect.right(), cell.right() - kArrowButtonWidth));
    const QString text = c < info.texts.size() ? info.texts[c] : QString();
    if (!text.isEmpty()) {
      const ShortenedText shown = shorten_text(text, (c == 0 ? cell.width() : cell.width() - (arrow ? kArrowButtonWidth : 0)),
                                               margin, measure);
      const Qt::Alignment align =
          shown.shortened ? Qt::AlignLeft : (c < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(c)].alignment : Qt::AlignLeft);
      // Placed by hand from a cached layout: a frame of many rows then shapes no text again.
      const CachedText& cached = Cached(shown.text);
      const int text_width = cached.width;
      int x = text_rect.left();
      if (align & Qt::AlignHCenter) x = text_rect.left() + (text_rect.width() - text_width) / 2;
      if (align & Qt::AlignRight) x = text_rect.right() + 1 - text_width;
      // Centred or right-aligned text wider than its rectangle is pinned to the rectangle's left
      // edge.
      x = std::max(x, text_rect.left());
      p.setPen(current ? QColor(Qt::white) : text_colour);
      // The shortened text fits its cell: no clipping needed.
      p.drawStaticText(QPoint(x, top + (rh - fm.height()) / 2), cached.text);
    }
    if (arrow) PaintCellDropButton(p, QRect(cell.right() - kArrowButtonWidth + 1, top, kArrowButtonWidth, rh - 1));
  }
}

// Looks text up in a hash. Each entry holds a QStaticText prepared in the widget font together
// with its pixel width, so repeated rows are shaped only once.
const CTreeListCtrl::CachedText& CTreeListCtrl::Cached(const QString& text) const {
  auto it = text_cache_.find(text);
  if (it != text_cache_.end()) return it.value();
  // Past the limit the whole cache is emptied, rather than single entries being evicted.
  if (text_cache_.size() > kTextCacheLimit) text_cache_.clear();  // a bound, not a policy: rows rarely change
  CachedText entry;
  entry.text = QStaticText(text);
  entry.text.setTextFormat(Qt::PlainText);
  // Prepared with the current font, which is valid because UpdateMetrics empties the cache
  // whenever the font changes.
  entry.text.prepare(QTransform(), font());
  entry.width = metrics_font_.horizontalAdvance(text);
  return text_cache_.insert(text, entry).value();
}

void CTreeListCtrl::paintEvent(QPaintEvent*) {
  // The frame pixmap is in device pixels and is reallocated only when the size or pixel ratio
  // changes; it is otherwise reused. Because the widget is marked opaque, every paint must cover
  // the whole pixmap.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (frame_.size() != pixels) {
    frame_ = QPixmap(pixels);
    frame_.setDevicePixelRatio(ratio);
  }
  {
    QPainter p(&frame_);
    p.setFont(font());
    const int count = rows_->RowCount();
    const int selected = rows_->SelectedRow();
    // One row beyond VisibleRows is included, so a partly shown last row is drawn too.
    const int last = std::min(count, top_row_ + VisibleRows() + 1);
    for (int row = top_row_; row < last; ++row) PaintRow(p, row, rows_->Row(row), row == selected);
    // Rows paint their own background; only the rest is filled.
    const int rows_bottom = RowTop(std::max(last, top_row_));
    if (rows_bottom < height()) p.fillRect(0, rows_bottom, width(), height() - rows_bottom, Qt::white);
    // The header is painted after the rows, so it lies over anything drawn in its band.
    PaintHeader(p);
  }
  QPainter(this).drawPixmap(0, 0, frame_);
  // The bars are refreshed after every paint.
  RefreshBars();
}

}  // namespace controls
