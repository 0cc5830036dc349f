// The program's one message box: a skinned, borderless dialog with an icon, a title, the message
// and one or two buttons, dragged by any point of its background. ShowMessageBox is the only way
// the windows ask or tell the user anything.
#pragma once

#include <QDialog>
#include <QString>

#include "app/dialog_background.h"
#include "app/dialog_template.h"
#include "app/message_box_layout.h"

namespace app {

// Control numbers of the message box.
inline constexpr int kMbFirstButton = 1;
inline constexpr int kMbSecondButton = 2;
inline constexpr int kMbTitle = 1051;
inline constexpr int kMbCloseButton = 1052;
inline constexpr int kMbMessage = 1053;
inline constexpr int kMbIcon = 1054;

class StandInSkinButton;
class StandInSkinLabel;
class CIconPicture;

class CMessageBoxDialog : public QDialog {
  Q_OBJECT
 public:
  // `owner` may be null (the box then centres on the screen).
  CMessageBoxDialog(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

  int result_code() const { return result_code_; }
  const QString& message_text() const { return text_; }
  const QString& title_text() const { return title_; }
  const MessageBoxLayout& box_layout() const { return layout_; }

  void reject() override;  // Escape and the window manager's close answer as the second button

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void finish(int code);

  unsigned flags_;
  QString text_;
  QString title_;
  int result_code_ = 2;
  DialogControls controls_;
  MessageBoxLayout layout_;
  BackgroundDrag drag_;
};

// Shows the box modally over `owner` and returns 1 (OK), 2 (Cancel), 6 (Yes) or 7 (No). An empty
// caption keeps the title that belongs to the icon.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

}  // namespace app
