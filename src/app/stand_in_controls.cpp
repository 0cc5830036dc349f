#include "app/stand_in_controls.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "app/dialog_template.h"
#include "app/skin_colours.h"
#include "app/skin_font.h"
#include "app/skin_pictures.h"
#include "dvd/source_list.h"

namespace app {

// ---- button
StandInSkinButton::StandInSkinButton(QWidget* parent, bool check_box) : QAbstractButton(parent), check_box_(check_box) {
  setCheckable(check_box);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  colours_[0] = kAccentSoft;
  colours_[1] = kInk;
  colours_[2] = Qt::transparent;
  colours_[3] = kInk;
  colours_[4] = Qt::transparent;
  colours_[5] = kInk;
}

int StandInSkinButton::SetStateIcons(int in_icon, int out_icon) {
  in_ = in_icon;
  out_ = out_icon;
  bitmaps_ = false;
  update();
  return 0;
}

int StandInSkinButton::SetStateBitmaps(int in_bitmap, int out_bitmap) {
  in_ = in_bitmap;
  out_ = out_bitmap;
  bitmaps_ = true;
  update();
  return 0;
}

int StandInSkinButton::SetImagePlacement(int placement) {
  if (placement < 0 || placement > 3) return 4;
  placement_ = placement;
  update();
  return 0;
}

int StandInSkinButton::SetStateColor(int index, QColor colour) {
  if (index < 0 || index > 5) return 3;
  colours_[index] = colour;
  update();
  return 0;
}

void StandInSkinButton::SetTipText(const QString& text) {
  if (!text.isEmpty()) setToolTip(text);
}

void StandInSkinButton::SetCheck(int check) {
  if (check_box_) setChecked(check != 0);
}

QPixmap StandInSkinButton::picture(bool in) const {
  const int number = in ? in_ : out_;
  if (number == 0) return {};
  QPixmap p = SkinPictures::instance().picture(bitmaps_ ? PictureKind::Bitmap : PictureKind::Icon, number,
                                                devicePixelRatioF());
  if (bitmaps_ && !p.isNull()) {
    QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0xffffff) == (kSeeThroughGreen & 0xffffff)) line[x] = 0;
    }
    p = QPixmap::fromImage(image);
  }
  return p;
}

void StandInSkinButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void StandInSkinButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

void StandInSkinButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool over = underMouse() && isEnabled();
  const bool pressed = check_box_ ? (isDown() || isChecked()) : isDown();
  const bool use_out = !pressed && (check_box_ || !over) && out_ != 0;
  const QPixmap image = picture(!use_out);
  const QSize image_size = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
  QRect caption = rect();
  const bool has_text = !text().isEmpty();
  QPoint at;
  const QPoint shift = (pressed && !check_box_) ? QPoint(1, 1) : QPoint();
  switch (placement_) {
    case 0:
      if (has_text) {
        at = QPoint(3, (height() - image_size.height()) / 2);
        caption.setLeft(caption.left() + image_size.width() + 3 + 4);
      } else {
        at = QPoint((width() - image_size.width()) / 2, (height() - image_size.height()) / 2);
      }
      break;
    case 1:
      at = QPoint((width() - image_size.width()) / 2, has_text ? 3 : (height() - image_size.height()) / 2);
      if (has_text) caption.setTop(caption.top() + image_size.height() + 3);
      break;
    case 2:
      at = QPoint(width() - 3 - image_size.width(), (height() - image_size.height()) / 2);
      if (has_text) caption.setRight(caption.right() - image_size.width() - 3);
      break;
    default:
      at = QPoint((width() - image_size.width()) / 2, (height() - image_size.height()) / 2);
  }
  if (!image.isNull()) {
    if (!isEnabled()) p.setOpacity(0.4);
    p.drawPixmap(at + shift, image);
    p.setOpacity(1.0);
  }
  if (has_text) {
    p.setFont(SkinFont(check_box_ ? 11 : 12, !check_box_));
    QColor colour = (over || pressed) ? colours_[1] : (hasFocus() ? colours_[5] : colours_[3]);
    if (!isEnabled()) colour = kLineDark;
    p.setPen(colour);
    const int flags = check_box_ ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignCenter | Qt::TextWordWrap);
    p.drawText(caption.translated(shift), flags, text());
  }
}

// ---- label
StandInSkinLabel::StandInSkinLabel(QWidget* parent, unsigned style) : QWidget(parent), style_(style) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StandInSkinLabel::SetText(const QString& text) {
  text_ = text;
  lines_ = text.split('\n');
  update();
}

void StandInSkinLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(SkinFont(12, true));
  p.setPen(kInk);
  const QFontMetrics metrics(p.font());
  int y = 0;
  for (const QString& line : lines_) {
    const int w = metrics.horizontalAdvance(line);
    int x = 2;
    if (style_ & kStyleCentre) x = (width() - w) / 2;
    if (style_ & kStyleRight) x = width() - w - 2;
    p.drawText(x, y + metrics.ascent(), line);
    y += metrics.height() + 1;
  }
}

// ---- drop-down list
StandInSkinComboBox::StandInSkinComboBox(QWidget* parent) : QComboBox(parent) {
  setFont(SkinFont(11, false));
  setStyleSheet(QStringLiteral(
      "QComboBox { background: #ffffff; border: 1px solid #9aa8bd; border-radius: 3px; padding: 0 4px; color: #1e2a3d; }"
      "QComboBox:hover { border-color: #2f6fde; }"
      "QComboBox::drop-down { width: 16px; border: none; }"
      "QComboBox QAbstractItemView { background: #ffffff; selection-background-color: #dce8fb;"
      " selection-color: #1e2a3d; border: 1px solid #9aa8bd; }"));
}

void StandInSkinComboBox::SelectQuietly(int index) {
  if (index == currentIndex()) return;
  const bool blocked = blockSignals(true);
  setCurrentIndex(index);
  blockSignals(blocked);
}

// ---- path field
void StandInPathEdit::SetPathText(const QString& text) {
  text_ = text;
  update();
}

void StandInPathEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect().adjusted(1, 1, -1, -1));
  const QPixmap face = SkinPictures::instance().bitmap(177, devicePixelRatioF());
  if (!face.isNull()) p.drawPixmap(rect(), face);
  p.setFont(SkinFont(11, false));
  p.setPen(Qt::black);
  p.drawText(rect().adjusted(3, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

// ---- progress bar
void StandInProgressBar::SetProgressRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  update();
}

int StandInProgressBar::SetProgressPos(int value) {
  position_ = std::clamp(value, minimum_, maximum_);
  update();
  return position_;
}

void StandInProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccentSoft);
  p.drawRoundedRect(r, 4, 4);
  if (maximum_ > minimum_) {
    const double done = static_cast<double>(position_ - minimum_) / (maximum_ - minimum_);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * done, r.height()), 4, 4);
  }
}

// ---- fade-in picture
bool StandInFadeInPicture::Start(int bitmap, int) {
  const QSize size = SkinPictures::instance().size(PictureKind::Bitmap, bitmap);
  if (size.isEmpty()) return false;
  bitmap_ = bitmap;
  resize(size);
  update();
  return true;
}

void StandInFadeInPicture::paintEvent(QPaintEvent*) {
  if (!bitmap_) return;
  QPainter p(this);
  p.drawPixmap(0, 0, SkinPictures::instance().bitmap(bitmap_, devicePixelRatioF()));
}

// ---- transparent text
void StandInTransparentStatic::SetText(const QString& text) {
  text_ = text;
  update();
}

void StandInTransparentStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(SkinFont(12, true));
  p.setPen(kInk);
  int align = Qt::AlignVCenter | ((style_ & kStyleCentre) ? Qt::AlignHCenter : Qt::AlignLeft);
  p.drawText(rect(), align, text_);
}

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
