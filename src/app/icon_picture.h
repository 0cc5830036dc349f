// The message box's icon: one 32 x 32 picture drawn at (0, 0), clipped to the control.
#pragma once

#include <QWidget>

namespace app {

class CIconPicture : public QWidget {
  Q_OBJECT
 public:
  explicit CIconPicture(QWidget* parent) : QWidget(parent) {}
  // Replaces the shown icon (a number of the icon space; 0 shows nothing).
  void SetIcon(int icon_number);
  int Icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int icon_ = 0;
};

}  // namespace app
