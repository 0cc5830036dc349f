#include "app/stand_in_controls.h"

#include <QHeaderView>
#include <QPainter>

#include "app/skin_colours.h"
#include "app/skin_font.h"
#include "app/skin_pictures.h"
#include "dvd/source_list.h"

namespace app {

// ---- seek slider
StandInSeekSlider::StandInSeekSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(0, 100);
  setPageStep(5);
  setSingleStep(0);
  setStyleSheet(QStringLiteral(
      "QSlider::groove:horizontal { height: 3px; background: #cbd5e3; border-radius: 1px; }"
      "QSlider::sub-page:horizontal { background: #2f6fde; border-radius: 1px; }"
      "QSlider::handle:horizontal { width: 6px; margin: -5px 0; background: #1e2a3d; border-radius: 2px; }"));
}

// ---- range slider
void StandInRangeSlider::SetRange(double lower, double upper, double low, double high) {
  lower_ = lower;
  upper_ = upper;
  low_ = low;
  high_ = high;
  update();
}

void StandInRangeSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double span = upper_ > lower_ ? upper_ - lower_ : 1.0;
  const double left = 5 + (width() - 10) * (low_ - lower_) / span;
  const double right = 5 + (width() - 10) * (high_ - lower_) / span;
  const double mid = height() / 2.0;
  p.setPen(Qt::NoPen);
  p.setBrush(kLine);
  p.drawRoundedRect(QRectF(5, mid - 1.5, width() - 10, 3), 1.5, 1.5);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(left, mid - 1.5, right - left, 3), 1.5, 1.5);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(left - 3, 2, 6, height() - 4), 2, 2);
  p.drawRoundedRect(QRectF(right - 3, 2, 6, height() - 4), 2, 2);
}

// ---- source list
StandInSourceList::StandInSourceList(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(4);
  setHeaderLabels({QStringLiteral("Title / Chapter"), QStringLiteral("Range"), QStringLiteral("Audio"),
                   QStringLiteral("Subtitle")});
  setFont(SkinFont(11, false));
  header()->setFont(SkinFont(11, true));
  setColumnWidth(0, 210);
  setColumnWidth(1, 170);
  setColumnWidth(2, 190);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setStyleSheet(QStringLiteral(
      "QTreeWidget { background: #ffffff; border: none; color: #1e2a3d; }"
      "QTreeWidget::item:selected { background: #dce8fb; color: #1e2a3d; }"
      "QHeaderView::section { background: #f4f6fa; color: #6b7890; border: none;"
      " border-bottom: 1px solid #cbd5e3; padding: 3px 6px; }"));
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (filling_ || column != 0) return;
    auto* node = static_cast<TreeNode*>(item->data(0, Qt::UserRole).value<void*>());
    if (node && node->item) node->item->checked = item->checkState(0) == Qt::Checked ? 1 : 0;
  });
}

void StandInSourceList::Attach(SourceTree* tree) {
  tree_ = tree;
  if (tree_) tree_->set_view(this);
  rows_changed();
}

void StandInSourceList::fill(QTreeWidgetItem* item, const TreeNode& node) {
  const SourceItem* row = node.item.get();
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TreeNode*>(&node))));
  if (!row) return;
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setText(0, QString::fromStdString(row->name));
  item->setCheckState(0, row->checked ? Qt::Checked : Qt::Unchecked);
  for (size_t i = 0; i < row->cells.size() && i < 3; ++i)
    item->setText(static_cast<int>(i) + 1, QString::fromStdString(row->cells[i]));
}

void StandInSourceList::rows_changed() {
  filling_ = true;
  clear();
  if (tree_) {
    for (TreePosition p = tree_->first_root_position(); p;) {
      TreeNode* title = SourceTree::next_root(p);
      auto* top = new QTreeWidgetItem(this);
      fill(top, *title);
      for (TreePosition c = SourceTree::first_child_position(title); c;) fill(new QTreeWidgetItem(top), *SourceTree::next_child(c));
    }
  }
  filling_ = false;
}

void StandInSourceList::row_updated(const TreeNode& node) {
  filling_ = true;
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).value<void*>() == &node) fill(*it, node);
  filling_ = false;
}

void StandInSourceList::selection_changed(int row) {
  if (!tree_) return;
  const TreeNode* node = tree_->node_at_row(row);
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).value<void*>() == node) setCurrentItem(*it);
}

}  // namespace app
