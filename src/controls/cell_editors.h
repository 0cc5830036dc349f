// The short-lived editors a CTreeListCtrl puts over one of its cells:
//
// CCstmComboBox — the chooser of a choice cell: a closed box over the cell (an edit part,
// CCstmEditCombo, and a button 20 pixels wide) with its choices in a CPopupListCtrl dropped down
// under it (80 pixels high). Up/Down move the choice, Enter takes it, F4 opens or closes the list,
// Escape cancels; a click on an entry takes it. When the box loses the focus (which Enter, Escape,
// a click on an entry or a click elsewhere cause) it reports ChoiceEnded once: with the chosen
// text, or with no text after Escape; without a chosen entry it reports nothing. Then it closes
// and deletes itself.
//
// CInPlaceEdit — a text editor over a cell: Escape cancels, Enter ends; typing past its right edge
// widens it up to the list's right edge. When it loses the focus it reports EditEnded once and
// deletes itself.
//
// Both give the focus back to their parent (the list) when they end. Each carries the dynamic
// property "dorvaneCellEditor" so that a window which swallows Enter and Escape for its own
// controls can let them through to an open editor. User-interface thread only.
#pragma once

#include <QLineEdit>
#include <QPainter>
#include <QRect>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace controls {

// The small drop-down button of a choice cell, drawn the same in the list and in its chooser.
void PaintCellDropButton(QPainter& p, const QRect& r);

class CCstmComboBox;

// The drop-down list of a CCstmComboBox: a bordered top-level tool window that never takes the
// focus, one column, grid lines, the highlight following the mouse.
class CPopupListCtrl : public QListWidget {
  Q_OBJECT

 public:
  static constexpr int kControlNumber = 291;
  explicit CPopupListCtrl(CCstmComboBox* owner);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CCstmComboBox* owner_;
};

class CCstmEditCombo : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kControlNumber = 5678;
  explicit CCstmEditCombo(CCstmComboBox* combo);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CCstmComboBox* combo_;
};

class CCstmComboBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kControlNumber = 4661;
  static constexpr int kDropHeight = 80;
  static constexpr int kButtonWidth = 20;

  // `list` is the parent; (row, column) the cell being chosen.
  CCstmComboBox(QWidget* list, int row, int column, const QStringList& choices);
  ~CCstmComboBox() override;

  // Selects the entry equal to `current` (when there is one: the edit part shows it, selected),
  // drops the list down and takes the focus.
  void Open(const QString& current);

  int Row() const { return row_; }
  int Column() const { return column_; }
  bool IsCancelled() const { return cancelled_; }
  bool IsDroppedDown() const;
  int ChosenIndex() const;
  CCstmEditCombo* EditPart() const { return edit_; }
  CPopupListCtrl* PopupList() const { return popup_; }

  // Called by the edit part and the popup list.
  void ShowDropDown(bool show);
  void StepChoice(int delta);     // Up / Down
  void SelectionChangeFromList(); // copies the chosen entry into the edit part
  void ClickOnEntry(int index);   // a left click on the popup list
  void KeyEnter();
  void KeyEscape();
  void FocusLost();

 signals:
  // `chosen` false: Escape ended the choice and `text` is empty.
  void ChoiceEnded(int row, int column, const QString& text, bool chosen);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void GiveFocusToList();

  int row_;
  int column_;
  QStringList choices_;
  bool cancelled_ = false;
  bool ended_ = false;
  CCstmEditCombo* edit_ = nullptr;
  CPopupListCtrl* popup_ = nullptr;  // a top-level window, owned here
};

class CInPlaceEdit : public QLineEdit {
  Q_OBJECT

 public:
  CInPlaceEdit(QWidget* list, int row, int column, const QString& initial);

  // Shows the initial text, takes the focus and puts the caret at the start.
  void Start();
  int Row() const { return row_; }
  int Column() const { return column_; }

 signals:
  // `edited` false: Escape ended the edit and `text` is empty.
  void EditEnded(int row, int column, const QString& text, bool edited);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Widen();

  int row_;
  int column_;
  QString initial_;
  bool cancelled_ = false;
  bool ended_ = false;
};

}  // namespace controls
