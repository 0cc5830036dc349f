// STAND-INS: plain Qt widgets that take the place of the skinned controls library's classes until
// they exist there. Each keeps the setters the windows call, so that control_classes.h can point
// its names at the real classes without touching the windows. Remove a stand-in as soon as its
// control lands in src/controls.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QSlider>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include "dvd/source_tree.h"

namespace app {

// Stand-in for the skinned push button / check box: two numbered pictures (mouse over or pressed,
// and normal), a bold caption, state colours, a tooltip.
class StandInSkinButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit StandInSkinButton(QWidget* parent, bool check_box);
  int SetStateIcons(int in_icon, int out_icon);
  int SetStateBitmaps(int in_bitmap, int out_bitmap);  // pure green is see-through
  int SetImagePlacement(int placement);                 // 0 left, 1 above, 2 right, 3 overlap
  int SetStateColor(int index, QColor colour);
  void SetTipText(const QString& text);
  void SetCheck(int check);
  int GetCheckState() const { return isChecked() ? 1 : 0; }
  bool IsCheckBox() const { return check_box_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  QSize sizeHint() const override { return size(); }

 private:
  QPixmap picture(bool in) const;
  bool check_box_;
  bool bitmaps_ = false;
  int in_ = 0, out_ = 0;
  int placement_ = 0;
  QColor colours_[6];
};

// Stand-in for the skinned label: bold text in black on the parent's background, one line per
// line feed.
class StandInSkinLabel : public QWidget {
  Q_OBJECT
 public:
  StandInSkinLabel(QWidget* parent, unsigned style);
  void SetText(const QString& text);
  QString Text() const { return text_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  QString GetLabelLine(int index) const { return index >= 0 && index < lines_.size() ? lines_[index] : QString(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  unsigned style_;
  QString text_;
  QStringList lines_{QString()};
};

// Stand-in for the skinned drop-down list.
class StandInSkinComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit StandInSkinComboBox(QWidget* parent);
  // Selects `index` without telling anyone, as showing a stored setting must.
  void SelectQuietly(int index);
};

// Stand-in for the output folder's display field.
class StandInPathEdit : public QWidget {
  Q_OBJECT
 public:
  explicit StandInPathEdit(QWidget* parent) : QWidget(parent) {}
  void SetPathText(const QString& text);
  QString GetPathText() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
};

// Stand-in for the bitmap progress bar (range 0..maximum).
class StandInProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit StandInProgressBar(QWidget* parent) : QWidget(parent) {}
  void SetProgressRange(int minimum, int maximum);
  int SetProgressPos(int value);
  int Pos() const { return position_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int minimum_ = 0, maximum_ = 100, position_ = 0;
};

// Stand-in for the fade-in picture: shows its bitmap at once.
class StandInFadeInPicture : public QWidget {
  Q_OBJECT
 public:
  explicit StandInFadeInPicture(QWidget* parent) : QWidget(parent) {}
  bool Start(int bitmap, int delay_ms);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int bitmap_ = 0;
};

// Stand-in for the text without background of the loading notice.
class StandInTransparentStatic : public QWidget {
  Q_OBJECT
 public:
  StandInTransparentStatic(QWidget* parent, unsigned style) : QWidget(parent), style_(style) {}
  void SetText(const QString& text);
  QString Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  unsigned style_;
  QString text_;
};

// Stand-in for the seek slider (0..100).
class StandInSeekSlider : public QSlider {
  Q_OBJECT
 public:
  explicit StandInSeekSlider(QWidget* parent);
};

// Stand-in for the two-thumb range slider: a track with the range drawn on it.
class StandInRangeSlider : public QWidget {
  Q_OBJECT
 public:
  explicit StandInRangeSlider(QWidget* parent) : QWidget(parent) {}
  void SetRange(double lower, double upper, double low, double high);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double lower_ = 0, upper_ = 1, low_ = 0, high_ = 1;
};

// Stand-in for the source list: the rows of the SourceTree with their tick boxes. Ticking a row
// writes its item's `checked`.
class StandInSourceList : public QTreeWidget, public TreeView {
  Q_OBJECT
 public:
  explicit StandInSourceList(QWidget* parent);
  void Attach(SourceTree* tree);

  void rows_changed() override;
  void row_updated(const TreeNode& node) override;
  void selection_changed(int row) override;

 private:
  void fill(QTreeWidgetItem* item, const TreeNode& node);
  SourceTree* tree_ = nullptr;
  bool filling_ = false;
};

}  // namespace app
