// The about box: the product name with its version and two links, the product's web address and
// the support address (which the registry store may replace). A borderless dialog painted like the
// message box and dragged by any point of its background; OK, Enter and Escape close it.
//
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <span>

#include "app/dialog_background.h"
#include "app/dialog_template.h"

namespace app {

// Control numbers of the about box.
inline constexpr int kAbOk = 1;
inline constexpr int kAbIcon = 1054;
inline constexpr int kAbTitle = 1097;
inline constexpr int kAbProduct = 1098;
inline constexpr int kAbSiteLink = 1099;
inline constexpr int kAbSupportLink = 1100;
inline constexpr int kAbTagline = 1102;

inline constexpr const char* kProductAddress = "https://dorvane.org/";

// The about box's table: every control with its client rectangle.
std::span<const DialogControl> AboutDialogTemplate();
inline constexpr int kAboutWidth = 300;
inline constexpr int kAboutHeight = 186;

// The default value of the registry store's key "Software\Dorvane\<section>\<key>", or
// `default_text` when the key or its value is missing. Texts longer than 511 bytes are cut, as the
// store's readers have always kept them to a 512-byte buffer.
QString ReadRegistryText(const QString& section, const QString& key, const QString& default_text);

class CAboutDialog : public QDialog {
  Q_OBJECT
 public:
  // `owner` may be null (the box then centres on the screen).
  explicit CAboutDialog(QWidget* owner);

  const DialogControls& controls() const { return controls_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  DialogControls controls_;
  BackgroundDrag drag_;
};

// Shows the about box modally over `owner`.
void ShowAboutDialog(QWidget* owner);

// The window menu of a frameless window, opened by a right click on its drag band where a title
// bar's menu would be: Minimise, Close (as the window manager's close) and the about box.
inline constexpr const char* kAboutMenuText = "&About Dorvane...";
void ShowWindowMenu(QWidget* window, const QPoint& global_pos);

}  // namespace app
