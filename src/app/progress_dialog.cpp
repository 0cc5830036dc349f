/*
 * Shows conversion progress in a frameless, skinned window over the main window. ProgressWindow
 * owns template 162's controls and the bitmap bar, and refuses to close on the window manager's
 * close or on Escape. CProgressDialog creates a fresh window in Open, feeds it through Update and
 * tears it down in Close. It reaches the main window only through the hooks: disabling and
 * re-enabling it, showing or minimising it, asking whether to cancel and sending the stop.
 */
#include "app/progress_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "app/control_classes.h"
#include "app/skin_pictures.h"
#include "dvd/open_disc_host.h"

namespace app {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  // The rectangles follow the width, so the bar and separator end 23 pixels short of the right
  // edge, Cancel stays centred and Minimise stays in the corner.
  constexpr int w = kProgressWidth;
  static const DialogControl kTemplate162[] = {
      {kPdCaption, ControlKind::Label, "", kStyleNone, {70, 20, 280, 20}},
      {kPdStatus, ControlKind::Label, "", kStyleNone, {70, 35, 280, 20}},
      {kPdBar, ControlKind::Label, "", kStyleNone, {23, 53, w - 46, 16}},
      {kPdSeparator, ControlKind::Separator, "", kStyleNone, {23, 75, w - 46, 1}},
      {kPdCancel, ControlKind::PushButton, "", kStyleNone, {w / 2 - 37, 80, 75, 24}},
      {kPdMinimise, ControlKind::PushButton, "", kStyleNone, {w - 28, 2, 18, 18}},
  };
  setFixedSize(kProgressWidth, kProgressHeight);
  setWindowTitle(QStringLiteral("Converting"));
  controls.build(kTemplate162, this);
  bar = new BitmapProgressBar(controls.widget(kPdBar), 100, 186);
  auto* cancel = controls.bind<SkinButton>(kPdCancel);
  cancel->SetStateBitmaps(183, QColor(kSeeThroughGreen), 184, QColor(kSeeThroughGreen));
  cancel->SetTransparentFace(false);
  cancel->SetFrameVisible(false, false);
  cancel->SetImagePlacement(3);
  auto* minimise = controls.bind<SkinButton>(kPdMinimise);
  minimise->SetStateIcons(151, 152);
  minimise->SetTransparentFace(false);
  minimise->SetFrameVisible(false, false);
  minimise->setFocusPolicy(Qt::NoFocus);
}

void ProgressWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The bitmap is fetched at the screen's device pixel ratio and stretched over the whole window;
  // if it is missing, nothing is painted.
  const QPixmap background = SkinPictures::instance().bitmap(166, devicePixelRatioF());
  if (!background.isNull()) p.drawPixmap(rect(), background);
}

// Ignored, so the window manager's close never ends the window; only CProgressDialog::Close hides
// and deletes it.
void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  // Escape must not close it; Enter and Space still press the focused button.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

CProgressDialog::CProgressDialog(QWidget* main_window, ProgressDialogHooks hooks)
    : main_window_(main_window), hooks_(std::move(hooks)) {}

CProgressDialog::~CProgressDialog() = default;

void CProgressDialog::Open(const QString& item_text) {
  // Each Open makes a new window; one left from an earlier Open without Close is destroyed here.
  window_ = std::make_unique<ProgressWindow>(main_window_);
  // Kept hidden while it is moved and wired, then shown once. Without a main window it stays where
  // Qt places it.
  window_->hide();
  if (main_window_) {
    const QPoint centre = main_window_->mapToGlobal(main_window_->rect().center());
    window_->move(centre - QPoint(kProgressWidth / 2, kProgressHeight / 2));
  }
  auto* cancel = window_->controls.bind<SkinButton>(kPdCancel);
  auto* minimise = window_->controls.bind<SkinButton>(kPdMinimise);
  // The window is the connection context, so these lambdas, which capture this, are disconnected
  // when the window goes.
  QObject::connect(cancel, &QAbstractButton::clicked, window_.get(), [this] { OnCancel(); });
  QObject::connect(minimise, &QAbstractButton::clicked, window_.get(), [this] { OnMinimise(); });
  // The main window stays disabled while the dialog is active; OnMinimise or Close enables it
  // again.
  hooks_.set_main_enabled(false);
  active_ = true;
  window_->controls.bind<SkinLabel>(kPdCaption)->SetText(item_text);
  window_->show();
  window_->bar->SetProgressRange(0, 100);
  window_->bar->SetProgressPos(0);
  window_->controls.bind<SkinLabel>(kPdStatus)->SetText(QString());
  // Paints at once instead of waiting for the event loop, so the window shows its empty state
  // straight away.
  window_->repaint();
}

void CProgressDialog::Update(int position, const QString& status) {
  // Calls before Open or after Close do nothing.
  if (!window_) return;
  window_->bar->SetProgressPos(position);
  window_->controls.bind<SkinLabel>(kPdStatus)->SetText(status);
}

void CProgressDialog::Close() {
  active_ = false;
  hooks_.set_main_enabled(true);
  hooks_.show_main();
  if (window_) {
    window_->hide();
    // Ownership passes to Qt's deferred delete, so the window is deleted only once control is back
    // in the event loop.
    window_.release()->deleteLater();  // Close may run inside one of the window's own handlers
  }
}

void CProgressDialog::OnCancel() {
  // Only a Yes answer stops; the window stays up until the caller runs Close.
  if (hooks_.ask_cancel() == kAnswerYes) hooks_.send_stop();
}

void CProgressDialog::OnMinimise() {
  // Re-enables the main window only while active; Close later re-enables and shows it regardless
  // of active_.
  if (active_) hooks_.set_main_enabled(true);
  active_ = false;
  hooks_.minimise_main();
}

QString CProgressDialog::caption_text() const {
  return window_ ? window_->controls.bind<SkinLabel>(kPdCaption)->Text() : QString();
}
QString CProgressDialog::status_text() const {
  return window_ ? window_->controls.bind<SkinLabel>(kPdStatus)->Text() : QString();
}
int CProgressDialog::bar_position() const {
  // -1 tells callers there is no window.
  return window_ ? static_cast<int>(window_->bar->Position()) : -1;
}

}  // namespace app
