#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "app/skin_pictures.h"

namespace app {

QIcon ApplicationIcon() {
  SkinPictures::instance();  // registers the resources
  QIcon icon;
  QSvgRenderer renderer(QStringLiteral(":/pictures/app_icon.svg"));
  if (renderer.isValid()) {
    for (int side : {16, 22, 24, 32, 48, 64, 96, 128, 256}) {
      QPixmap pixmap(side, side);
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      renderer.render(&p, QRectF(0, 0, side, side));
      p.end();
      icon.addPixmap(pixmap);
    }
  }
  // Without the large picture the window still has icon 128.
  if (icon.isNull()) icon.addPixmap(SkinPictures::instance().icon(128));
  return icon;
}

}  // namespace app
