// STAND-INS: plain Qt widgets in the places of controls that later work brings (the seek slider,
// the range slider and the source list). Each keeps the calls the main window makes, so that
// control_classes.h can point its name at the real class without touching the window. Remove a
// stand-in as soon as its control lands.
#pragma once

#include <QSlider>
#include <QTreeWidget>
#include <QWidget>

#include "dvd/source_tree.h"

namespace app {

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
