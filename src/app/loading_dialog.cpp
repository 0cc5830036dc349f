/*
 * Builds and shows the loading notice. LoadingNoticeWindow puts one centred transparent label over
 * bitmap 189, sizes itself to that picture or to 279 x 36 when it has no size, ignores Enter and
 * Escape, and can be dragged by its background. CLoadingDialog makes a fresh window on each Show,
 * disables the main window through the given callback, and pumps events once so the notice paints
 * before the load blocks. Close enables and reshows the main window; the destructor only enables
 * it again while the notice is still marked shown.
 */
#include "app/loading_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/control_classes.h"
#include "app/dialog_template.h"
#include "app/skin_pictures.h"
#include "dvd/open_disc_host.h"

namespace app {

class LoadingNoticeWindow : public QDialog {
 public:
  explicit LoadingNoticeWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    static const DialogControl kTemplate188[] = {
        {kLoadingLabel, ControlKind::TransparentText, "", kStyleCentre, {0, 0, 279, 36}},
    };
    controls.build(kTemplate188, this);
    const QSize size = SkinPictures::instance().size(PictureKind::Bitmap, 189);
    setFixedSize(size.isEmpty() ? QSize(279, 36) : size);
    // The label covers the whole window, so its centred text sits in the middle of the background
    // picture.
    controls.widget(kLoadingLabel)->setGeometry(rect());
  }
  DialogControls controls;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPixmap background = SkinPictures::instance().bitmap(189, devicePixelRatioF());
    if (!background.isNull()) p.drawPixmap(rect(), background);
  }
  void keyPressEvent(QKeyEvent*) override {}  // Enter and Escape do nothing
  // Empty overrides, so accept and reject leave the notice up; only resetting window_ removes it.
  void reject() override {}
  void accept() override {}
  void mousePressEvent(QMouseEvent* e) override { drag_.press(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { drag_.move(this, e); }
  void mouseReleaseEvent(QMouseEvent*) override { drag_.release(); }

 private:
  BackgroundDrag drag_;
};

CLoadingDialog::CLoadingDialog(QWidget* main_window, std::function<void(bool)> set_main_enabled,
                               std::function<void()> show_main)
    : main_window_(main_window), set_main_enabled_(std::move(set_main_enabled)), show_main_(std::move(show_main)) {}

CLoadingDialog::~CLoadingDialog() { destroy(); }

QWidget* CLoadingDialog::window() const { return window_.get(); }

void CLoadingDialog::Show() {
  window_ = std::make_unique<LoadingNoticeWindow>(main_window_);
  window_->hide();
  shown_ = false;
  if (main_window_) {
    const QPoint centre = main_window_->mapToGlobal(main_window_->rect().center());
    // Example: a 279 x 36 notice is moved 139 left and 18 up of the main window's centre, so the
    // two centres meet.
    window_->move(centre - QPoint(window_->width() / 2, window_->height() / 2));
  }
  set_main_enabled_(false);
  shown_ = true;
  window_->show();
  // The label's text is set after show(), and the repaint that follows draws it before the pump
  // below.
  window_->controls.bind<TransparentStatic>(kLoadingLabel)->setText(QString::fromUtf8(kLoadingNoticeText));
  window_->repaint();
  // The load that follows does not pump; let the notice and the disabled window reach the screen.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CLoadingDialog::Close() {
  shown_ = false;
  set_main_enabled_(true);
  show_main_();
  // The callbacks run before the reset, so the main window is enabled and shown again before the
  // notice goes away.
  window_.reset();
}

void CLoadingDialog::destroy() {
  // Enables the main window only if Show ran and Close did not, so a destroyed notice never leaves
  // it disabled.
  if (shown_) set_main_enabled_(true);
  shown_ = false;
  window_.reset();
}

}  // namespace app
