// The small window over the main window while an item converts: which item, a bar, the time left
// and the percentage, a Cancel button and a minimise button. One object for the main window's
// life; its window exists from Open to Close, once per item.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "app/dialog_background.h"
#include "app/dialog_template.h"

namespace controls {
class CBitmapProgressBar;
}

namespace app {

inline constexpr int kPdSeparator = 1057;
inline constexpr int kPdStatus = 1078;
inline constexpr int kPdCancel = 1080;
inline constexpr int kPdBar = 1081;
inline constexpr int kPdCaption = 1084;
inline constexpr int kPdMinimise = 1087;
inline constexpr int kProgressWidth = 384;
inline constexpr int kProgressHeight = 114;

class ProgressWindow;

struct ProgressDialogHooks {
  std::function<void(bool)> set_main_enabled;  // the main window's input on or off
  std::function<void()> show_main;  // shows the main window again, unless it is ending
  std::function<void()> minimise_main;
  std::function<void()> send_stop;  // the stop message to the main window
  // Asks "Are you sure to cancel ripping?" (no owner window); returns the answer.
  std::function<int()> ask_cancel;
};

class CProgressDialog {
 public:
  CProgressDialog(QWidget* main_window, ProgressDialogHooks hooks);
  ~CProgressDialog();
  CProgressDialog(const CProgressDialog&) = delete;
  CProgressDialog& operator=(const CProgressDialog&) = delete;

  void Open(const QString& item_text);
  void Update(int position, const QString& status);
  void Close();

  // The cancel button: asks, and on Yes sends the stop message.
  void OnCancel();
  // The minimise button: gives the main window back its input and minimises it.
  void OnMinimise();

  bool active() const { return active_; }
  ProgressWindow* window() const { return window_.get(); }
  // What the window shows (for tests; empty while closed).
  QString caption_text() const;
  QString status_text() const;
  int bar_position() const;

 private:
  QWidget* main_window_;
  ProgressDialogHooks hooks_;
  std::unique_ptr<ProgressWindow> window_;
  bool active_ = false;
};

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent);
  DialogControls controls;
  controls::CBitmapProgressBar* bar = nullptr;  // laid over placeholder 1081

 protected:
  void paintEvent(QPaintEvent*) override;
  void closeEvent(QCloseEvent*) override;  // the system cannot close it
  void keyPressEvent(QKeyEvent*) override;
  void reject() override {}
  void mousePressEvent(QMouseEvent* e) override { drag_.press(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { drag_.move(this, e); }
  void mouseReleaseEvent(QMouseEvent*) override { drag_.release(); }

 private:
  BackgroundDrag drag_;
};

}  // namespace app
