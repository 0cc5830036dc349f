/*
 * Keeps a path string and paints it on the skin's field face. It also keeps a start x for each
 * character, which Measure rebuilds whenever the text or font changes, so CharacterPosition
 * follows what is painted.
 */
#include "controls/path_edit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "controls/path_edit_geometry.h"
#include "controls/skin_font.h"
#include "controls/skin_table.h"

namespace controls {

CPathEdit::CPathEdit(QWidget* parent)
    : QWidget(parent), face_(Skin().path_face), text_color_(Skin().path_text.isValid() ? Skin().path_text : Qt::black) {
  setFont(SkinFont(11, false));
  Measure();
}

void CPathEdit::SetPathText(const QString& text) {
  text_ = text;
  Measure();
  update();
}

bool CPathEdit::GetPathText(QString& destination, int capacity) const {
  // Text as long as the capacity is refused: capacity 10 takes at most 9 characters.
  if (text_.size() >= capacity) return false;
  destination = text_;
  return true;
}

int CPathEdit::CharacterPosition(int index) const {
  // The table has one entry more than the text, so the index equal to the length gives where the
  // last character ends.
  if (index < 0 || index >= static_cast<int>(positions_.size())) return -1;
  return positions_[static_cast<size_t>(index)];
}

void CPathEdit::Measure() {
  const QFontMetrics fm(font());
  std::vector<int> widths;
  widths.reserve(static_cast<size_t>(text_.size()));
  for (QChar c : text_) widths.push_back(fm.horizontalAdvance(c));
  positions_ = path_char_positions(widths);
}

void CPathEdit::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) Measure();
}

void CPathEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect().adjusted(1, 1, -1, -1));
  if (!face_.isNull()) p.drawPixmap(rect(), face_);
  p.setFont(font());
  p.setPen(text_color_);
  const QFontMetrics fm = p.fontMetrics();
  // path_text_y gives the text's top; adding the ascent turns it into the baseline that drawText
  // expects.
  p.drawText(kPathTextX, path_text_y(height(), fm.height()) + fm.ascent(), text_);
}

}  // namespace controls
