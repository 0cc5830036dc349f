/*
 * Builds the cell editors and routes their input. The CCstmComboBox owns an edit part (a child
 * widget) and a popup list (a separate top-level window it deletes itself). The edit part and the
 * list pass keys and clicks back to the box through its public methods. Every way of ending a
 * choice moves the focus to the parent list and funnels into FocusLost, which the ended_ flag lets
 * run only once. FocusLost emits ChoiceEnded and deletes the box later. CInPlaceEdit follows the
 * same pattern by itself in focusOutEvent.
 */
#include "controls/cell_editors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace controls {
namespace {

// Set on the combo box, its edit part, its popup list and the in-place edit alike.
constexpr const char* kCellEditorProperty = "dorvaneCellEditor";


}  // namespace

void PaintCellDropButton(QPainter& p, const QRect& r) {
  // The caller's painter goes on to the next cells and rows: its pen and brush come back as they were.
  p.save();
  p.fillRect(r, QColor(236, 236, 236));
  p.setPen(QColor(160, 160, 160));
  p.setBrush(Qt::NoBrush);
  // The rectangle is shrunk by one because a one-pixel outline drawn from r itself would end one
  // pixel past r's right and bottom.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  const int cx = r.center().x() + 1;
  const int cy = r.center().y() + 1;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // A downward triangle 8 pixels wide and 4 high, one pixel right of and below the button's
  // centre.
  const QPoint tri[3] = {QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)};
  p.drawPolygon(tri, 3);
  p.restore();
}

CPopupListCtrl::CPopupListCtrl(CCstmComboBox* owner)
    : QListWidget(nullptr), owner_(owner) {
  // With no Qt parent the list is its own window, so it can hang below the cell outside the parent
  // list. The flags keep it on top without taking the focus from the edit part.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("CPopupListCtrl"));
  setProperty(kCellEditorProperty, true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  setFrameShape(QFrame::Box);
  // A top-level window takes the application's palette, not the list's: state the colours, or a
  // window palette with light text leaves the entries invisible on the white list.
  setStyleSheet(QStringLiteral("QListWidget { background: white; color: black; }"
                               "QListWidget::item { border-bottom: 1px solid rgb(192,192,192); }"
                               "QListWidget::item:selected { background: rgb(49,106,197); color: white; }"));
}

void CPopupListCtrl::mousePressEvent(QMouseEvent* event) {
  // The base class is not called, so a click changes the row only through ClickOnEntry. A click
  // below the last entry finds no item and does nothing.
  if (event->button() != Qt::LeftButton) return;
  QListWidgetItem* item = itemAt(event->position().toPoint());
  if (item) owner_->ClickOnEntry(row(item));
}

void CPopupListCtrl::mouseMoveEvent(QMouseEvent* event) {
  // The highlight follows the mouse.
  if (QListWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
}

void CPopupListCtrl::keyPressEvent(QKeyEvent* event) {
  QListWidget::keyPressEvent(event);
  // The base class moves the current row first, so the edit part then shows the entry just
  // reached.
  owner_->SelectionChangeFromList();
}

CCstmEditCombo::CCstmEditCombo(CCstmComboBox* combo) : QLineEdit(combo), combo_(combo) {
  setReadOnly(true);  // a drop-down-list chooser: the text comes from the list only
  setProperty(kCellEditorProperty, true);
}

void CCstmEditCombo::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      combo_->StepChoice(-1);
      return;
    case Qt::Key_Down:
      combo_->StepChoice(1);
      return;
    case Qt::Key_F4:
      // F4 toggles the list.
      combo_->ShowDropDown(!combo_->IsDroppedDown());
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      combo_->KeyEnter();
      return;  // never reaches the window
    case Qt::Key_Escape:
      combo_->KeyEscape();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void CCstmEditCombo::mousePressEvent(QMouseEvent* event) {
  // A click on the edit part while the list is open only closes it. Closing hands the focus to the
  // parent list, and the focus-out that follows ends the choice.
  if (combo_->IsDroppedDown()) {
    combo_->ShowDropDown(false);
    return;
  }
  QLineEdit::mousePressEvent(event);
  combo_->ShowDropDown(true);
}

void CCstmEditCombo::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup such as a context menu takes the focus only for a while, so the choice goes on.
  if (event->reason() == Qt::PopupFocusReason) return;
  if (event->reason() == Qt::ActiveWindowFocusReason) {
    // Some platforms deactivate the window when the drop-down list shows, though it never takes
    // the focus: that is not the user leaving the chooser.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == combo_->PopupList()) return;
  }
  // Any other loss of focus ends the choice, with the chosen entry unless Escape set cancelled_.
  combo_->FocusLost();
}

CCstmComboBox::CCstmComboBox(QWidget* list, int row, int column, const QStringList& choices)
    : QWidget(list), row_(row), column_(column), choices_(choices) {
  setObjectName(QStringLiteral("CCstmComboBox"));
  setProperty(kCellEditorProperty, true);
  if (list) setFont(list->font());
  edit_ = new CCstmEditCombo(this);
  edit_->setFont(font());
  // The popup gets `this` only as its owner, not as its Qt parent, so Qt does not delete it and
  // the destructor does.
  popup_ = new CPopupListCtrl(this);
  popup_->setFont(font());
  // The popup's rows are filled in the order of choices_, so a row number is also an index into
  // choices_.
  popup_->addItems(choices_);
}

CCstmComboBox::~CCstmComboBox() { delete popup_; }

void CCstmComboBox::resizeEvent(QResizeEvent*) {
  // The edit part leaves the button's 20 pixels on the right and one pixel at top and bottom. On a
  // box narrower than 20 the widths bottom out at 0 instead of going negative.
  edit_->setGeometry(0, 1, std::max(0, width() - kButtonWidth), std::max(0, height() - 2));
}

void CCstmComboBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  PaintCellDropButton(p, QRect(width() - kButtonWidth, 0, kButtonWidth, height()));
}

void CCstmComboBox::Open(const QString& current) {
  // When `current` is not among the choices, index is −1. No row is selected and the edit part
  // stays empty, so ending without picking an entry reports nothing.
  const int index = static_cast<int>(choices_.indexOf(current));
  if (index >= 0) {
    popup_->setCurrentRow(index);
    edit_->setText(choices_[index]);
    edit_->selectAll();
  }
  show();
  ShowDropDown(true);
  edit_->setFocus(Qt::OtherFocusReason);
}

bool CCstmComboBox::IsDroppedDown() const { return popup_->isVisible(); }

int CCstmComboBox::ChosenIndex() const { return popup_->currentRow(); }

void CCstmComboBox::ShowDropDown(bool show) {
  // Asking for the state the list is already in does nothing, so a close does not hand the focus
  // back twice.
  if (show == IsDroppedDown()) return;
  if (show) {
    // Placed in screen coordinates under the box's bottom-left corner, as wide as the box and
    // kDropHeight high.
    popup_->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), kDropHeight)));
    popup_->show();
    popup_->raise();
    if (popup_->currentItem()) popup_->scrollToItem(popup_->currentItem());
  } else {
    popup_->hide();
    // Closing always ends the choice, because the edit part loses the focus to the list.
    GiveFocusToList();
  }
}

void CCstmComboBox::StepChoice(int delta) {
  if (choices_.isEmpty()) return;
  const int current = popup_->currentRow();
  // There is no wrap-around. With 3 choices at row 2, +1 stays at 2, and with no row chosen any
  // step picks row 0.
  const int next = current < 0 ? 0 : std::clamp(current + delta, 0, static_cast<int>(choices_.size()) - 1);
  popup_->setCurrentRow(next);
  SelectionChangeFromList();
}

void CCstmComboBox::SelectionChangeFromList() {
  const int index = popup_->currentRow();
  if (index < 0 || index >= choices_.size()) return;
  edit_->setText(choices_[index]);
  edit_->selectAll();
}

void CCstmComboBox::ClickOnEntry(int index) {
  popup_->setCurrentRow(index);
  SelectionChangeFromList();
  ShowDropDown(false);  // which gives the list the focus and so ends the choice
  // The focus change normally ends the choice already. This call covers a click made while the
  // edit part did not hold the focus, and ended_ keeps the report single.
  if (!ended_) FocusLost();
}

void CCstmComboBox::KeyEnter() {
  SelectionChangeFromList();
  if (IsDroppedDown()) {
    ShowDropDown(false);
  } else {
    // With the list closed, nothing else would move the focus away from the edit part.
    GiveFocusToList();
  }
  if (!ended_) FocusLost();
}

void CCstmComboBox::KeyEscape() {
  // Set before the focus moves, so whichever path reaches FocusLost reports a cancellation.
  cancelled_ = true;
  GiveFocusToList();
  if (!ended_) FocusLost();
}

void CCstmComboBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The edit part covers the rest of the box, so only the button strip gets presses here.
  if (event->position().x() >= width() - kButtonWidth) {
    // The button ends the choice as a loss of focus would.
    GiveFocusToList();
    if (!ended_) FocusLost();
  }
}

void CCstmComboBox::GiveFocusToList() {
  QWidget* list = parentWidget();
  if (!list) return;
  // Where showing the drop-down list took the activation, the list's window takes it back.
  if (!list->isActiveWindow()) list->activateWindow();
  list->setFocus(Qt::OtherFocusReason);
}

void CCstmComboBox::FocusLost() {
  // Focus loss, Enter, Escape and clicks can each arrive here, but only the first call reports.
  if (ended_) return;
  ended_ = true;
  popup_->hide();
  const int index = popup_->currentRow();
  if (cancelled_) {
    emit ChoiceEnded(row_, column_, QString(), false);
  } else if (index >= 0 && index < choices_.size()) {
    emit ChoiceEnded(row_, column_, choices_[index], true);
  }
  hide();
  // deleteLater rather than delete, because this usually runs inside an event handler of the edit
  // part or the popup, which are owned by this box.
  deleteLater();
}

CInPlaceEdit::CInPlaceEdit(QWidget* list, int row, int column, const QString& initial)
    : QLineEdit(list), row_(row), column_(column), initial_(initial) {
  setProperty(kCellEditorProperty, true);
  if (list) setFont(list->font());
}

void CInPlaceEdit::Start() {
  setText(initial_);
  show();
  setFocus(Qt::OtherFocusReason);
  // The caret starts at the beginning, so the start of a long text stays in view.
  setCursorPosition(0);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cancelled_ = true;
    // Moving the focus to the list makes focusOutEvent send the cancelled report. Without a parent
    // the edit stays open.
    if (QWidget* list = parentWidget()) list->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (QWidget* list = parentWidget()) list->setFocus(Qt::OtherFocusReason);
    return;
  }
  QLineEdit::keyPressEvent(event);
  // Runs after the base class has inserted the key's text, so the width is measured with the new
  // character.
  Widen();
}

void CInPlaceEdit::Widen() {
  const int wanted = fontMetrics().horizontalAdvance(text()) + 5;
  if (wanted <= width()) return;
  // room is the distance from the edit's left edge to the parent's right edge.
  const int room = parentWidget() ? parentWidget()->width() - x() : wanted;
  // The edit never shrinks. With width 100 and 50 pixels of room it stays 100 even when it wants
  // 180, while with 250 pixels of room it grows to the 180 it wants.
  resize(std::min(wanted, std::max(width(), room)), height());
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // As in the combo's edit part, a popup taking the focus does not end the edit.
  if (event->reason() == Qt::PopupFocusReason || ended_) return;
  ended_ = true;
  emit EditEnded(row_, column_, cancelled_ ? QString() : text(), !cancelled_);
  hide();
  deleteLater();
}

}  // namespace controls
