/*
 * Static text painted straight onto the widget with no fill. On each paint, static_text_format
 * turns the style bits into Qt alignment and text flags, and the text is drawn across the widget's
 * whole rectangle. setText and SetStyle only store the value and schedule a repaint.
 */
#include "controls/transparent_static.h"

#include <QFontMetrics>
#include <QPainter>

namespace controls {

CTransparentStatic::CTransparentStatic(const QString& text, QWidget* parent, uint32_t style)
    : QWidget(parent), text_(text), style_(style) {}

void CTransparentStatic::setText(const QString& text) {
  text_ = text;
  update();
}

void CTransparentStatic::SetStyle(uint32_t style) {
  style_ = style;
  update();
}

void CTransparentStatic::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const StaticTextFormat f = static_text_format(style_);
  int flags = f.vertical_centre ? Qt::AlignVCenter : Qt::AlignTop;
  switch (f.horizontal) {
    case StaticTextFormat::Horizontal::kCenter:
      flags |= Qt::AlignHCenter;
      break;
    case StaticTextFormat::Horizontal::kRight:
      flags |= Qt::AlignRight;
      break;
    case StaticTextFormat::Horizontal::kLeft:
      flags |= Qt::AlignLeft;
      break;
  }
  // With prefix on, "&x" is drawn as an underlined x; with it off the ampersand is shown as
  // written.
  flags |= f.prefix ? Qt::TextShowMnemonic : 0;
  flags |= f.word_wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
  QString shown = text_;
  // Elision cuts the text to the widget width with a trailing ellipsis. It measures a single line,
  // which fits because static_text_format always turns word wrap off when ellipsis is set.
  if (f.ellipsis) shown = p.fontMetrics().elidedText(text_, Qt::ElideRight, width());
  p.drawText(rect(), flags, shown);
}

}  // namespace controls
