// CTransparentStatic: a static text without a background of its own, so the parent's background
// shows through (the loading notice's text). Written with the control's font and palette text
// colour; the layout follows the template style bits (transparent_static_geometry.h): alignment,
// vertical centring of one line, prefix characters, word wrap, ellipsis.
//
//   auto* t = new controls::CTransparentStatic(tr("Loading..."), dialog, controls::static_style::kCenter);
//   t->setGeometry(x, y, w, h);
//   t->setText(tr("Reading the disc"));
//
// User-interface thread only.
#pragma once

#include <QString>
#include <QWidget>

#include "controls/transparent_static_geometry.h"

namespace controls {

class CTransparentStatic : public QWidget {
  Q_OBJECT

 public:
  explicit CTransparentStatic(const QString& text = QString(), QWidget* parent = nullptr, uint32_t style = 0);

  void setText(const QString& text);
  QString text() const { return text_; }
  void SetStyle(uint32_t style);
  uint32_t Style() const { return style_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  uint32_t style_ = 0;
};

}  // namespace controls
