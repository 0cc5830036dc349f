/*
 * Paints the chosen skin icon at 32 x 32, fetched at the widget's device pixel ratio. Number zero
 * draws nothing.
 */
#include "app/icon_picture.h"

#include <QPainter>

#include "app/skin_pictures.h"

namespace app {

void CIconPicture::SetIcon(int icon_number) {
  icon_ = icon_number;
  update();
}

void CIconPicture::paintEvent(QPaintEvent*) {
  if (!icon_) return;
  const QPixmap icon = SkinPictures::instance().icon(icon_, devicePixelRatioF());
  if (icon.isNull()) return;
  QPainter p(this);
  p.setClipRect(rect());
  p.drawPixmap(QRect(0, 0, 32, 32), icon);
}

}  // namespace app
