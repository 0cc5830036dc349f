/*
 * Implements the label. The text's line count is cached at construction and on each SetText, using
 * the geometry helpers. Painting walks those lines in the 12-pixel bold cell font and places each
 * one with label_line_x and label_line_y. Each baseline comes from SkinCellMetrics rather than
 * Qt's own ascent. The label draws no background, so a text change also asks the parent to repaint
 * the area under the label before the label repaints itself.
 */
#include "controls/skin_label.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/skin_font.h"

namespace controls {
namespace {
// Wraps the QString's UTF-16 buffer as a view without copying it. The view is only usable while
// that QString lives unchanged, which is why it is rebuilt from text_ at each use.
std::u16string_view View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}
}  // namespace

CSkinLabel::CSkinLabel(QWidget* parent) : CSkinLabel(QString(), parent) {}

CSkinLabel::CSkinLabel(const QString& text, QWidget* parent, LabelAlign align)
    : QWidget(parent), align_(align), text_(text), line_count_(label_line_count(View(text))) {
  setFont(LabelFont());
}

QFont CSkinLabel::LabelFont() { return SkinCellFont(12, true); }

void CSkinLabel::TakeOverStyle(quint32 style) {
  // Only the low two bits count, so every other style bit is ignored; both 0 and 3 fall to left
  // alignment.
  switch (style & kStyleTypeMask) {
    case kStyleCenter:
      SetAlign(LabelAlign::kCenter);
      break;
    case kStyleRight:
      SetAlign(LabelAlign::kRight);
      break;
    default:
      SetAlign(LabelAlign::kLeft);
      break;
  }
}

void CSkinLabel::SetAlign(LabelAlign align) {
  align_ = align;
  update();
}

void CSkinLabel::SetText(const QString& text) {
  text_ = text;
  // The count is refreshed before any repaint, so the next paintEvent loops over exactly the new
  // lines.
  line_count_ = label_line_count(View(text_));
  // Nothing of the label's own erases the old text: the parent repaints what lies under it.
  if (QWidget* parent = parentWidget()) {
    const QRect g = geometry();
    parent->update(QRect(g.topLeft() - QPoint(3, 3), g.bottomRight()));
  }
  update();
}

QString CSkinLabel::GetLabelLine(int index) const {
  const std::u16string_view line = label_line(View(text_), index);
  return QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()));
}

void CSkinLabel::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  QPainter p(this);
  p.setFont(LabelFont());
  p.setPen(Qt::black);
  // The clip starts at (1,1): the label's first column and top row stay unpainted, while its right
  // and bottom edges are kept.
  p.setClipRect(QRect(1, 1, width() - 1, height() - 1));
  const QFontMetrics fm = p.fontMetrics();
  const CellMetrics cell = SkinCellMetrics(p.font());
  for (int i = 0; i < line_count_; ++i) {
    const QString line = GetLabelLine(i);
    const int x = label_line_x(align_, width(), fm.horizontalAdvance(line));
    p.drawText(x, label_line_y(i, cell.height) + cell.ascent, line);
  }
}

}  // namespace controls
