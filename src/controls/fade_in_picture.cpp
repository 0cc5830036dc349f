#include "controls/fade_in_picture.h"

#include <QPainter>

#include "controls/pictures.h"

namespace controls {

CFadeInPicture::CFadeInPicture(QWidget* parent) : QWidget(parent) {
  connect(&timer_, &QTimer::timeout, this, &CFadeInPicture::Step);
}

bool CFadeInPicture::Start(int number, int delay_ms) {
  QPixmap picture = LoadPicture(number);
  if (picture.isNull()) return false;
  timer_.stop();
  picture_ = picture;
  number_ = number;
  delay_ms_ = delay_ms < 0 ? 0 : delay_ms;
  done_ = false;
  step_ = 0;
  last_alpha_ = -1;
  resize(PictureSize(picture_));

  // The fade starts from what lies under the control now: the parent's own painting.
  const qreal dpr = picture_.devicePixelRatio();
  canvas_ = QPixmap(size() * dpr);
  canvas_.setDevicePixelRatio(dpr);
  canvas_.fill(Qt::transparent);
  if (QWidget* parent = parentWidget()) {
    parent->render(&canvas_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  }
  Step();
  timer_.start(delay_ms_);
  return true;
}

void CFadeInPicture::Blend(int alpha) {
  QPainter p(&canvas_);
  p.setOpacity(alpha / 255.0);
  p.drawPixmap(0, 0, picture_);
  last_alpha_ = alpha;
}

void CFadeInPicture::Step() {
  if (step_ < kSteps) {
    Blend(step_ * kAlphaStep);
    ++step_;
    update();
    return;
  }
  // The last step has had its delay too: the picture now stands on its own.
  timer_.stop();
  done_ = true;
  canvas_ = QPixmap();
  update();
  emit FadeFinished();
}

void CFadeInPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (done_) {
    p.drawPixmap(0, 0, picture_);
  } else if (!canvas_.isNull()) {
    p.drawPixmap(0, 0, canvas_);
  }
}

}  // namespace controls
