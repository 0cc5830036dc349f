/*
 * Paints a small dialog's client area in three layers: rows of the body tile from
 * dialog_body_rows, each stretched to the full width, then the title strip across the top, then a
 * one-pixel bevel frame.
 */
#include "controls/dialog_background.h"

#include "controls/dialog_background_geometry.h"
#include "controls/pictures.h"
#include "controls/skin_table.h"

namespace controls {

void PaintDialogBackground(const QWidget& dialog, QPainter& painter) {
  const int w = dialog.width();
  const int h = dialog.height();
  const QPixmap& body = Skin().dialog_body;
  const QPixmap& title = Skin().dialog_title;
  const int body_h = PictureSize(body).height();
  for (int y : dialog_body_rows(h, body_h)) painter.drawPixmap(QRect(0, y, w, body_h), body);
  if (!title.isNull()) painter.drawPixmap(QRect(0, 0, w, PictureSize(title).height()), title);
  if (w <= 0 || h <= 0) return;
  const QColor light(179, 179, 179);
  const QColor dark(96, 96, 96);
  painter.fillRect(0, 0, w, 1, light);
  painter.fillRect(0, 0, 1, h, light);
  // The dark right and bottom edges are painted after the light ones, so they own the top-right
  // and bottom-left corner pixels.
  painter.fillRect(w - 1, 0, 1, h, dark);
  painter.fillRect(0, h - 1, w, 1, dark);
}

}  // namespace controls
