/*
 * Builds and runs the program's message box. The constructor creates template 141's six controls
 * and styles the buttons. It picks the icon, title and button captions from the flags through the
 * message_box_layout helpers, then measures the message's lines so that layout_message_box can
 * size and place everything. The two buttons, the close button, Enter, Escape and reject each go
 * through finish, which records the answer and ends the modal loop. ShowMessageBox wraps
 * construction, exec and reading result_code() for a box kept on the stack.
 */
#include "app/message_box.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "app/control_classes.h"
#include "app/icon_picture.h"
#include "app/skin_colours.h"
#include "controls/skin_font.h"
#include "controls/dialog_background.h"

namespace app {
namespace {

// Template 141; the rectangles are placed by layout_message_box once the text is measured.
const DialogControl kMessageBoxTemplate[] = {
    {kMbTitle, ControlKind::Label, "", kStyleNone, {}},
    {kMbMessage, ControlKind::Label, "", kStyleNone, {}},
    {kMbFirstButton, ControlKind::PushButton, "OK", kStyleNone, {}},
    {kMbSecondButton, ControlKind::PushButton, "Cancel", kStyleNone, {}},
    {kMbCloseButton, ControlKind::PushButton, "", kStyleNone, {}},
    {kMbIcon, ControlKind::IconPicture, "", kStyleNone, {}},
};

// Copies field by field; PixelRect and QRect both take x, y, width and height in that order.
QRect to_rect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

CMessageBoxDialog::CMessageBoxDialog(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), flags_(flags), text_(text) {
  setFont(controls::SkinFont(11, false));
  // The binds below look up controls that build creates from the template, so build must come
  // first.
  controls_.build(kMessageBoxTemplate, this);
  auto* title = controls_.bind<SkinLabel>(kMbTitle);
  auto* message = controls_.bind<SkinLabel>(kMbMessage);
  auto* first = controls_.bind<SkinButton>(kMbFirstButton);
  auto* second = controls_.bind<SkinButton>(kMbSecondButton);
  auto* close = controls_.bind<SkinButton>(kMbCloseButton);
  auto* icon = controls_.bind<CIconPicture>(kMbIcon);

  // Plain caption buttons: a soft face that turns to the accent under the mouse, so they read as
  // buttons on the dialog's background.
  for (SkinButton* button : {first, second}) {
    button->SetStateColor(0, kAccent, false);
    button->SetStateColor(1, Qt::white, false);
    button->SetStateColor(2, kAccentSoft, false);
    button->SetStateColor(3, kInk, false);
    button->SetStateColor(4, kAccentSoft, false);
    button->SetStateColor(5, kInk, false);
    button->SetFrameVisible(false, false);
  }
  close->SetStateIcons(149, 150);
  close->SetTransparentFace(false);
  close->SetFrameVisible(false, false);
  close->SetImagePlacement(1);
  close->SetStateColor(3, QColor(49, 66, 97));
  close->SetStateColor(1, QColor(20, 20, 20));
  close->SetStateColor(5, QColor(49, 66, 97));
  // No focus for the close button, so tabbing never lands on it and focus starts on the first
  // button set at the end.
  close->setFocusPolicy(Qt::NoFocus);

  const MessageKind kind = message_kind(flags);
  icon->SetIcon(kind.icon);
  // An empty caption falls back to the kind's own title, e.g. flags 0x30 give "Warning".
  title_ = caption.isEmpty() ? QString::fromUtf8(kind.title) : caption;
  title->SetText(title_);
  setWindowTitle(title_);

  const MessageButtons buttons = message_buttons(flags);
  first->setText(QString::fromUtf8(buttons.first));
  if (buttons.second) second->setText(QString::fromUtf8(buttons.second));
  // With one button the second stays hidden but is still placed and connected, and its text keeps
  // the template's "Cancel".
  second->setVisible(buttons.count == 2);

  message->SetText(text);
  // Measured with the font the label paints in, so that no line is cut off.
  const QFontMetrics metrics(controls::CSkinLabel::LabelFont());
  const int line_height = controls::SkinCellMetrics(controls::CSkinLabel::LabelFont()).height;
  // One entry per line the label itself broke the text into, each with the same cell height, so
  // the box grows by a line height plus one pixel per line.
  std::vector<TextLine> lines;
  for (int i = 0; i < message->LineCount(); ++i)
    lines.push_back({metrics.horizontalAdvance(message->GetLabelLine(i)), line_height});

  PixelRect area;
  // A visible owner centres the box over its widget rectangle in screen coordinates. Otherwise the
  // owner's screen is used, or the primary screen with no owner. With no screen at all the area
  // stays all zero and the box centres on the screen origin.
  if (owner && owner->isVisible()) {
    const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
    area = {origin.x(), origin.y(), owner->width(), owner->height()};
  } else if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
    const QRect g = screen->geometry();
    area = {g.x(), g.y(), g.width(), g.height()};
  }
  // Size and position come from the widget-free layout. The children are then placed in window
  // coordinates, and the second button gets an all-zero rectangle when there is one button.
  layout_ = layout_message_box(lines, buttons.count, area);
  setFixedSize(layout_.width, layout_.height);
  move(layout_.x, layout_.y);
  icon->setGeometry(to_rect(layout_.icon));
  message->setGeometry(to_rect(layout_.label));
  close->setGeometry(to_rect(layout_.close_button));
  title->setGeometry(to_rect(layout_.title));
  first->setGeometry(to_rect(layout_.first_button));
  second->setGeometry(to_rect(layout_.second_button));

  // The captured flags_ pick the answer: with bit 2 set the buttons return 6 and 7, else 1 and 2.
  // The close button answers as the second button.
  connect(first, &QAbstractButton::clicked, this, [this] { finish(first_button_result(flags_)); });
  connect(second, &QAbstractButton::clicked, this, [this] { finish(second_button_result(flags_)); });
  connect(close, &QAbstractButton::clicked, this, [this] { finish(second_button_result(flags_)); });
  first->setFocus();
  // Until finish runs, result_code() reports 2.
  result_code_ = 2;
}

// done ends exec with the same code; the copy kept in result_code_ is what ShowMessageBox returns.
void CMessageBoxDialog::finish(int code) {
  result_code_ = code;
  done(code);
}

// QDialog's own reject path answers like the second button, e.g. 7 for a Yes/No box.
void CMessageBoxDialog::reject() { finish(second_button_result(flags_)); }

// Enter answers as the first button whichever control has focus. Escape is handled here rather
// than left to QDialog, and every other key keeps QDialog's handling.
void CMessageBoxDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      finish(first_button_result(flags_));
      return;
    case Qt::Key_Escape:
      finish(second_button_result(flags_));
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void CMessageBoxDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  controls::PaintDialogBackground(*this, painter);
}

// Mouse events that reach the dialog itself go to the drag helper, which moves the frameless box.
void CMessageBoxDialog::mousePressEvent(QMouseEvent* event) { drag_.press(this, event); }
void CMessageBoxDialog::mouseMoveEvent(QMouseEvent* event) { drag_.move(this, event); }
void CMessageBoxDialog::mouseReleaseEvent(QMouseEvent*) { drag_.release(); }

// exec blocks in a nested event loop until finish calls done. The stack object is destroyed right
// after its answer is read.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
  CMessageBoxDialog box(owner, text, caption, flags);
  box.exec();
  return box.result_code();
}

}  // namespace app
