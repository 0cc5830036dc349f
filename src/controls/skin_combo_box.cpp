/*
 * Paints the closed box from the skin's pictures and routes all input either to its own drop list
 * or to stepping the selection. The constructor takes its colours and pictures from the skin
 * table, using greys for missing frame colours and black for missing text colours. A user's choice
 * goes through UserSelect, which posts SelectionChanged before selecting without signals, so the
 * queued handler sees the new index. Focus loss, hiding and disabling all close the list.
 */
#include "controls/skin_combo_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QSignalBlocker>

#include "controls/combo_geometry.h"
#include "controls/pictures.h"
#include "controls/skin_combo_drop_list.h"
#include "controls/skin_font.h"
#include "controls/skin_table.h"

namespace controls {
namespace {
// An invalid (unset) skin colour becomes black.
QColor OrBlack(const QColor& c) { return c.isValid() ? c : QColor(0, 0, 0); }
}  // namespace

CSkinComboBox::CSkinComboBox(QWidget* parent) : QComboBox(parent) {
  const SkinTable& skin = Skin();
  frame_a_ = skin.drop_frame_a.isValid() ? skin.drop_frame_a : QColor(200, 200, 200);
  frame_b_ = skin.drop_frame_b.isValid() ? skin.drop_frame_b : QColor(180, 180, 180);
  highlight_text_ = OrBlack(skin.drop_highlight_text);
  item_text_ = OrBlack(skin.drop_item_text);
  face_ = skin.drop_face;
  texture_ = skin.drop_texture;
  arrow_ = skin.drop_arrow;
  highlight_ = skin.drop_highlight;
  window_opacity_ = skin.window_opacity;
  setFont(SkinFont(11, false));
  setFocusPolicy(Qt::StrongFocus);
  // Created last so the list starts from the box's finished settings; it is a child of the box and
  // goes with it.
  drop_list_ = new CSkinComboDropList(this);
}

CSkinComboBox::~CSkinComboBox() = default;

void CSkinComboBox::SetDropHeight(int pixels) { drop_height_ = pixels; }

void CSkinComboBox::SelectQuietly(int index) {
  // The blocker silences every signal of the box for this call, including QComboBox's own change
  // signals, which is why SelectionChanged is the only notification.
  const QSignalBlocker quiet(this);
  setCurrentIndex(index);
}

void CSkinComboBox::SetSelection(int index) {
  // An unchanged index skips setCurrentIndex, but the box is repainted either way.
  if (index != currentIndex()) SelectQuietly(index);
  update();
}

void CSkinComboBox::UserSelect(int index) {
  // Posted first, delivered later: the handler finds the new index in place.
  QMetaObject::invokeMethod(this, [this] { emit SelectionChanged(currentIndex()); }, Qt::QueuedConnection);
  // The posted call runs only once control is back in the event loop, after this select has taken
  // effect.
  SelectQuietly(index);
  update();
}

void CSkinComboBox::OpenList() {
  drop_list_->Open();
  update();
}

void CSkinComboBox::CloseList() {
  // Close is called only on an open list; the repaint happens regardless.
  if (drop_list_->IsOpen()) drop_list_->Close();
  update();
}

bool CSkinComboBox::IsListOpen() const { return drop_list_->IsOpen(); }

// These overrides route any QComboBox path that would show or hide its stock pop-up through the
// skin list instead.
void CSkinComboBox::showPopup() { OpenList(); }

void CSkinComboBox::hidePopup() { CloseList(); }

void CSkinComboBox::SetFrameColors(QColor a, QColor b) {
  frame_a_ = a;
  frame_b_ = b;
}

void CSkinComboBox::SetTextColors(QColor highlighted, QColor item) {
  highlight_text_ = highlighted;
  item_text_ = item;
  update();
}

void CSkinComboBox::SetPictures(const QPixmap& face, const QPixmap& list_texture, const QPixmap& arrow,
                                const QPixmap& highlight) {
  face_ = face;
  texture_ = list_texture;
  arrow_ = arrow;
  highlight_ = highlight;
  update();
}

QSize CSkinComboBox::sizeHint() const { return {120, 18}; }

QSize CSkinComboBox::minimumSizeHint() const { return {40, 18}; }

void CSkinComboBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width();
  // The face is stretched to the full width at its own picture height, and the arrow is pinned one
  // pixel from the right and top.
  if (!face_.isNull()) p.drawPixmap(QRect(0, 0, w, PictureSize(face_).height()), face_);
  if (!arrow_.isNull()) p.drawPixmap(w - PictureSize(arrow_).width() - 1, 1, arrow_);
  // With no current item (index −1, as in an empty box) only the face and arrow are drawn.
  if (currentIndex() < 0) return;
  p.setFont(font());
  p.setPen(item_text_);
  // The clip keeps the text out of the right 18 pixels where the arrow sits: a 120-pixel box clips
  // the text at x = 102.
  p.setClipRect(QRect(0, 0, w - 18, 18));
  p.drawText(QRect(3, 2, std::max(0, w - 3), 18), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
             itemText(currentIndex()));
}

void CSkinComboBox::keyPressEvent(QKeyEvent* event) {
  const bool open = IsListOpen();
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab is handed to QWidget's handler instead of QComboBox's, and it returns before the
      // accept below, so this handler does not mark it handled.
      QWidget::keyPressEvent(event);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (open) {
        drop_list_->KeyEnter();
      } else {
        OpenList();
      }
      break;
    case Qt::Key_Escape:
      if (open) drop_list_->KeyEscape();
      break;
    case Qt::Key_Up:
      if (open) {
        drop_list_->KeyUp();
      } else if (count() > 0) {
        // The count check keeps an empty box from stepping. Otherwise the step wraps, so Up on the
        // first item lands on the last.
        UserSelect(wrap_previous(currentIndex(), count()));
      }
      break;
    case Qt::Key_Left:
      if (!open && count() > 0) UserSelect(wrap_previous(currentIndex(), count()));
      break;
    case Qt::Key_Down:
      if (open) {
        drop_list_->KeyDown();
      } else if (count() > 0) {
        UserSelect(wrap_next(currentIndex(), count()));
      }
      break;
    case Qt::Key_Right:
      if (!open && count() > 0) UserSelect(wrap_next(currentIndex(), count()));
      break;
    default:
      break;
  }
  // Every key reaching here is accepted, unhandled ones included, so none of them (Escape, for
  // instance) reaches the dialog.
  event->accept();
}

// Releases are swallowed as well, so QComboBox never reacts to them.
void CSkinComboBox::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void CSkinComboBox::mousePressEvent(QMouseEvent* event) {
  // The box takes the focus before toggling, so the keys and the focus-out rule apply to the list
  // it opens.
  setFocus(Qt::MouseFocusReason);
  if (IsListOpen()) {
    CloseList();
  } else {
    OpenList();
  }
  event->accept();
}

// A double click counts as a second press, so two quick clicks open and then close the list.
void CSkinComboBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// Moves, releases and the wheel are swallowed so QComboBox cannot change the selection or show its
// own pop-up.
void CSkinComboBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void CSkinComboBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CSkinComboBox::wheelEvent(QWheelEvent* event) { event->accept(); }

void CSkinComboBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void CSkinComboBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  QWidget* to = QApplication::focusWidget();
  // The list has no focus policy, but focus landing on a drop list, or staying on the box, keeps
  // it open. Any other target closes it.
  if (to == this || qobject_cast<CSkinComboDropList*>(to)) return;
  CloseList();
}

void CSkinComboBox::hideEvent(QHideEvent* event) {
  // The list is closed first so an open pop-up window does not outlive its hidden box.
  CloseList();
  QComboBox::hideEvent(event);
}

void CSkinComboBox::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  // Only a change to disabled closes the list; enabling leaves it as it is.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) CloseList();
}

}  // namespace controls
