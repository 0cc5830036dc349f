// CSkinComboBox: a drop-down list with the skin's look and its own pop-up. The QComboBox underneath
// keeps the items and the current index; this class paints the closed box from the skin's pictures
// and replaces the whole drop-down behaviour with CSkinComboDropList (skin_combo_drop_list.h).
//
//   auto* box = new controls::CSkinComboBox(dialog);   // defaults from the skin table: fill it first
//   box->setGeometry(x, y, w, 18);
//   box->SetDropHeight(120);                            // the template's dropped-down height
//   box->addItems({"320x240", "480x320", "640x480"});
//   box->SetSelection(settings.size_index);             // shows a stored value: no notification
//   connect(box, &controls::CSkinComboBox::SelectionChanged, this, [box](int index) { ... });
//
// SelectionChanged is the only notification: it is posted when the user picks an item (from the list
// or with the arrow keys on the closed box) and delivered after the new index is in place, so its
// handler reads the new selection. QComboBox's own change signals are not emitted.
//
// Keys on the closed box: Enter opens the list, Left/Up and Right/Down step the selection with
// wrap-around, Tab moves on, every other key (Escape included) is swallowed. A click opens or
// closes the list; the mouse wheel does nothing. Losing the focus closes an open list.
// User-interface thread only.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QPixmap>

namespace controls {

class CSkinComboDropList;

class CSkinComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CSkinComboBox(QWidget* parent = nullptr);
  ~CSkinComboBox() override;

  // Height of the dropped-down rectangle: the list shows as many items as fit in it.
  void SetDropHeight(int pixels);
  int DropHeight() const { return drop_height_; }

  // Selects `index` when it differs from the current one, without a notification, and repaints.
  void SetSelection(int index);
  // What a user's choice does: posts SelectionChanged, then selects `index` and repaints.
  void UserSelect(int index);

  void OpenList();
  void CloseList();
  bool IsListOpen() const;
  CSkinComboDropList* DropList() const { return drop_list_; }

  void SetFrameColors(QColor a, QColor b);
  void SetTextColors(QColor highlighted, QColor item);
  void SetPictures(const QPixmap& face, const QPixmap& list_texture, const QPixmap& arrow, const QPixmap& highlight);

  QColor FrameColorA() const { return frame_a_; }
  QColor FrameColorB() const { return frame_b_; }
  QColor HighlightTextColor() const { return highlight_text_; }
  QColor ItemTextColor() const { return item_text_; }
  const QPixmap& ListTexture() const { return texture_; }
  const QPixmap& HighlightTexture() const { return highlight_; }
  bool FadesIn() const { return window_opacity_; }
  void SetFadesIn(bool on) { window_opacity_ = on; }

  void showPopup() override;
  void hidePopup() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void SelectionChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SelectQuietly(int index);

  QColor frame_a_;
  QColor frame_b_;
  QColor highlight_text_;
  QColor item_text_;
  QPixmap face_;
  QPixmap texture_;
  QPixmap arrow_;
  QPixmap highlight_;
  bool window_opacity_ = false;
  int drop_height_ = 200;
  CSkinComboDropList* drop_list_ = nullptr;  // a child window, deleted with the box
};

}  // namespace controls
